// A row that passes every check allocates nothing: a sheet can hold a million rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "input/fiche_row.h"
#include "output/writer.h"
#include "settings/debug_log.h"
#include "validation/sheet_checks.h"

namespace {

// The oldest year's rule on characters, which every text here is held to.
const fields::CharacterRule carries = output::writer_of(fields::income_years.front()).first_uncarried;
// Both counters are constant-initialised, so allocations made by static objects before main
// already find the flag off. They are plain, not atomic: only one thread may allocate while the
// flag is on.
bool counting = false;
long allocations = 0;
}  // namespace

// Counts the allocations made while `counting` is on; this test program only.
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    // malloc(0) may return null, which would be thrown as a failure here, so a request for no
    // bytes asks for one.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete must hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Pairs are filled together (km and allowance, pay and tax, kind and amount), and country 150
// comes with a Belgian postcode. The name is 36 characters, longer than the usual inline buffer of
// std::string, so copying it would show up in the count.
input::FicheRow passing_row() {
    input::FicheRow row;
    row.rijnr = 1048576;
    auto& v = row.values;
    v[input::pos_f2011_nationaalnr] = std::string("85010112345");
    v[input::pos_f2013_naam] = std::string("Peeters-Van den Broeck en zonen bvba");
    v[input::pos_f2114_voornamen] = std::string("Jan");
    v[input::pos_f2015_adres] = std::string("Kerkstraat 1");
    v[input::pos_f2016_postcodebelgisch] = std::int64_t{1000};
    v[input::pos_f2017_gemeente] = std::string("Brussel");
    v[input::pos_f2018_landwoonplaats] = std::int64_t{150};
    v[input::pos_f2012_geboortedatum] = input::DateTime{1985, 2, 1};
    v[input::pos_f2105_birthplace] = std::string("Gent");
    v[input::pos_f10_2055_datumvanindienstt] = input::DateTime{2020, 9, 1};
    v[input::pos_f10_2041_overheidspersoneel] = std::int64_t{0};
    v[input::pos_f10_2058_km] = 12.5;
    v[input::pos_f10_2071_totalevergoeding] = 100.0;
    v[input::pos_f10_2060_gewonebezoldiginge] = 30000.5;
    v[input::pos_f10_2074_bedrijfsvoorheffing] = std::int64_t{9000};
    v[input::pos_f10_2099_aard] = std::string("ABK");
    v[input::pos_f10_2076_voordelenaardbedrag] = 120.0;
    return row;
}

TEST(Allocation, PassingRowAllocatesNothing) {
    settings::close_debug_log();
    validation::ErrorReport report;
    report.path = "geen_rapport.txt";
    const input::FicheRow row = passing_row();
    validation::check_fiche_row(report, fields::income_year(2023), row, validation::Checking::normal, carries);  // compiles the patterns once
    // A row that failed would also write lines, and the count below would no longer measure a
    // passing row.
    ASSERT_FALSE(validation::found_errors(report));

    allocations = 0;
    counting = true;
    validation::check_fiche_row(report, fields::income_year(2023), row, validation::Checking::normal, carries);
    // Switched off before the assertions, because the test framework may allocate.
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_FALSE(validation::found_errors(report));
}

}  // namespace
