// A fresh folder per test with an error report in it, and the report's lines read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "validation/error_report.h"

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::random_device random;
        folder = std::filesystem::temp_directory_path() /
                 (std::string("fiche_validation_") + info->name() + "_" + std::to_string(random()));
        std::filesystem::create_directories(folder);
        report.path = folder / validation::report_file_name;
        report.Fout = &Fout;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // The report's bytes as written.
    std::string contents() const {
        std::ifstream file(report.path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The report's lines without their line ends; none when there is no report.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream text(contents());
        for (std::string line; std::getline(text, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            result.push_back(line);
        }
        return result;
    }

    std::filesystem::path folder;
    bool Fout = false;
    validation::ErrorReport report;
};
