#include "xlsx/shared_strings.h"

#include "xlsx/limits.h"
#include "xlsx/text_escapes.h"
#include "xlsx/xml_parser.h"

namespace xlsx {

static_assert(limits::shared_string_bytes <= UINT32_MAX, "string offsets are 32 bits");

class SharedStringsHandler : public XmlHandler {
public:
    explicit SharedStringsHandler(SharedStrings& out) : out_(out) {}
    void attach(XmlParser& parser) { parser_ = &parser; }

    void start(std::string_view name, const char**) override {
        if (name == "si") {
            in_item_ = true;
            item_begin_ = out_.text_.size();
        } else if (name == "rPh") {
            ++phonetic_depth_;
        } else if (name == "t" && in_item_ && phonetic_depth_ == 0) {
            in_text_ = true;
        }
    }

    void end(std::string_view name) override {
        if (name == "si") {
            in_item_ = false;
            if (out_.ends_.size() >= limits::shared_string_count) {
                parser_->fail(Damage::too_many_strings);
                return;
            }
            // Decoding only ever shortens the text, so it is done in place at the end.
            if (out_.text_.find("_x", item_begin_) != std::string::npos) {
                std::string item = out_.text_.substr(item_begin_);
                decode_text_escapes(item);
                out_.text_.replace(item_begin_, std::string::npos, item);
            }
            out_.ends_.push_back(static_cast<std::uint32_t>(out_.text_.size()));
        } else if (name == "rPh") {
            --phonetic_depth_;
        } else if (name == "t") {
            in_text_ = false;
        }
    }

    void text(std::string_view text) override {
        if (!in_text_) return;
        if (out_.text_.size() + text.size() > limits::shared_string_bytes) {
            parser_->fail(Damage::too_much_text);
            return;
        }
        // Each string lands in every cell that uses it: no longer than a cell's own text.
        if (out_.text_.size() + text.size() - item_begin_ > limits::cell_text_bytes) {
            parser_->fail(Damage::text_too_long);
            return;
        }
        out_.text_.append(text);
    }

    void finish() {
        out_.text_.shrink_to_fit();
        out_.ends_.shrink_to_fit();
    }

private:
    SharedStrings& out_;
    XmlParser* parser_ = nullptr;
    std::size_t item_begin_ = 0;  // where the text of the current <si> begins
    bool in_item_ = false;
    bool in_text_ = false;
    int phonetic_depth_ = 0;
};

bool read_shared_strings(const Package& package, const std::string& part, SharedStrings& out,
                         Error& error) {
    out = SharedStrings();
    SharedStringsHandler handler(out);
    XmlParser parser(handler, part);
    handler.attach(parser);
    if (!parse_entry(package, part, PartLimits{limits::shared_strings_part_bytes, true}, parser, error))
        return false;
    handler.finish();
    return true;
}

}  // namespace xlsx
