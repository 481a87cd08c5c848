#include "validation/schemas.h"

namespace validation {
namespace {

using input::GeneralData;

// Short names so that each table line reads like a row of the rule tables.
constexpr ValueType any = ValueType::none;
constexpr ValueType number = ValueType::number;
constexpr ValueType string = ValueType::string;
constexpr ValueType date = ValueType::date;
constexpr NumberLimit no_limit = NumberLimit::none;
constexpr NumberLimit amount = NumberLimit::amount;
constexpr NumberLimit kilometres = NumberLimit::kilometres;

constexpr std::string_view digits = "^[0-9]*";
constexpr std::string_view aard_letters = "^[ABCDEFGHIJKZ]*";
constexpr std::string_view date_text = "^[0-9]{2}/[0-9]{2}/[0-9]{4}";
constexpr std::string_view email = R"(^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\.[a-zA-Z0-9-.]+$)";

// The income year is fixed: a workbook for any other year fails.
constexpr AllowedValue year_2023[] = {2023.0};
constexpr AllowedValue bestandtypes[] = {std::string_view{"BELCOTAX"}, std::string_view{"BELCOTST"}};
constexpr AllowedValue zero_or_one[] = {0.0, 1.0};

constexpr GeneralValue cell(input::CellValue GeneralData::*member) { return {.cell = member}; }
constexpr GeneralValue fixed(const char* text) { return {.fixed = text}; }
constexpr std::string_view id(std::size_t pos) { return input::fiche_field_ids[pos]; }
constexpr GeneralValue run_date() { return {.text = &GeneralData::v0011_aanmaakdatum}; }

// clang-format off
const GeneralField algemeen_fields[] = {
    // field identifier        value checked                                      type    nullable min  max  allowed       regex   limit
    {"v0002_inkomstenjaar",    cell(&GeneralData::v0002_inkomstenjaar),    {number, false,   4,   4,   year_2023,    {},     no_limit}},
    {"v0010_bestandtype",      cell(&GeneralData::v0010_bestandtype),      {string, false,   8,   8,   bestandtypes, {},     no_limit}},
    {"v0011_aanmaakdatum",     run_date(),                                 {string, false,   10,  10,  {},           {},     no_limit}},
    {"v0012_sequentieelnr",    cell(&GeneralData::v0012_sequentieelnr),    {number, false,   1,   4,   {},           {},     no_limit}},
    {"v0014_naam",             cell(&GeneralData::v0014_naam),             {string, false,   1,   41,  {},           {},     no_limit}},
    {"v0015_adres",            cell(&GeneralData::v0015_adres),            {string, false,   1,   200, {},           {},     no_limit}},
    {"v0016_postcode",         cell(&GeneralData::v0016_postcode),         {number, false,   4,   4,   {},           digits, no_limit}},
    {"v0017_gemeente",         cell(&GeneralData::v0017_gemeente),         {string, false,   1,   27,  {},           {},     no_limit}},
    {"v0018_telefoonnummer",   cell(&GeneralData::v0018_telefoonnummer),   {string, false,   12,  12,  {},           {},     no_limit}},
    {"v0021_contactpersoon",   cell(&GeneralData::v0021_contactpersoon),   {string, false,   1,   34,  {},           {},     no_limit}},
    {"v0022_taalcode",         fixed(input::v0022_taalcode),               {string, false,   {},  {},  {},           {},     no_limit}},
    {"v0023_emailadres",       cell(&GeneralData::v0023_emailadres),       {string, false,   1,   44,  {},           email,  no_limit}},
    {"v0024_nationaalnr",      cell(&GeneralData::v0024_nationaalnr),      {string, false,   10,  10,  {},           digits, no_limit}},
    {"v0025_typeenvoi",        fixed(input::v0025_typeenvoi),              {string, false,   {},  {},  {},           {},     no_limit}},
    {"v0028_landwoonplaats",   fixed(input::v0028_landwoonplaats),         {string, false,   1,   5,   {},           {},     no_limit}},
    {"v0030_nationaalnummer",  cell(&GeneralData::v0030_nationaalnummer),  {any,    true,    11,  11,  {},           digits, no_limit}},
    {"a1007_division",         cell(&GeneralData::a1007_division),         {number, false,   1,   4,   {},           digits, no_limit}},
};
// clang-format on

}  // namespace

const std::span<const GeneralField> schema_algemeen{algemeen_fields};

// clang-format off
const std::array<FicheField, input::maxcols> schema_28110 = {{
    // index field identifier, by position                     type    nullable min  max  allowed      regex         limit
    /*  0 A */ {id(input::pos_f2011_nationaalnr),                  {any,    true,    11,  11,  {},          digits,       no_limit}},
    /*  1 B */ {id(input::pos_f2013_naam),                         {string, false,   1,   41,  {},          {},           no_limit}},
    /*  2 C */ {id(input::pos_f2114_voornamen),                    {string, false,   1,   15,  {},          {},           no_limit}},
    /*  3 D */ {id(input::pos_f2015_adres),                        {string, false,   1,   200, {},          {},           no_limit}},
    /*  4 E */ {id(input::pos_f2016_postcodebelgisch),             {number, true,    4,   4,   {},          digits,       no_limit}},
    /*  5 F */ {id(input::pos_f2017_gemeente),                     {string, false,   1,   27,  {},          {},           no_limit}},
    /*  6 G */ {id(input::pos_f2018_landwoonplaats),               {number, false,   1,   5,   {},          digits,       no_limit}},
    /*  7 H */ {id(input::pos_f2012_geboortedatum),                {date,   true,    10,  10,  {},          date_text,    no_limit}},
    /*  8 I */ {id(input::pos_f2105_birthplace),                   {string, true,    1,   27,  {},          {},           no_limit}},
    /*  9 J */ {id(input::pos_f2112_buitenlandspostnummer),        {string, true,    1,   12,  {},          {},           no_limit}},
    /* 10 K */ {id(input::pos_f10_2109_fiscaalidentificat),        {any,    true,    1,   20,  {},          {},           no_limit}},
    /* 11 L */ {id(input::pos_f10_2055_datumvanindienstt),         {date,   true,    10,  10,  {},          date_text,    no_limit}},
    /* 12 M */ {id(input::pos_f10_2056_datumvanvertrek),           {date,   true,    10,  10,  {},          date_text,    no_limit}},
    /* 13 N */ {id(input::pos_f10_2041_overheidspersoneel),        {number, true,    1,   1,   zero_or_one, {},           no_limit}},
    /* 14 O */ {id(input::pos_f10_2058_km),                        {number, true,    1,   4,   {},          {},           kilometres}},
    /* 15 P */ {id(input::pos_f10_2071_totalevergoeding),          {number, true,    1,   13,  {},          digits,       amount}},
    /* 16 Q */ {id(input::pos_f10_2086_openbaargemeenschap),       {number, true,    1,   13,  {},          digits,       amount}},
    /* 17 R */ {id(input::pos_f10_2088_andervervoermiddel),        {number, true,    1,   13,  {},          digits,       amount}},
    /* 18 S */ {id(input::pos_f10_2060_gewonebezoldiginge),        {number, true,    1,   13,  {},          digits,       amount}},
    /* 19 T */ {id(input::pos_f10_2074_bedrijfsvoorheffing),       {number, true,    1,   13,  {},          digits,       amount}},
    /* 20 U */ {id(input::pos_f10_2099_aard),                      {string, true,    1,   12,  {},          aard_letters, no_limit}},
    /* 21 V */ {id(input::pos_f10_2076_voordelenaardbedrag),       {number, true,    1,   13,  {},          digits,       amount}},
    /* 22 W */ {id(input::pos_f10_2078_compensationamountwithoutstandards), {number, true, 1, 13, {}, digits, amount}},
    /* 23 X */ {id(input::pos_f10_2201_compensationwithdocuments), {number, true,    1,   13,  {},          digits,       amount}},
    /* 24 Y */ {id(input::pos_f10_2200_compensationwithstandards), {number, true,    1,   13,  {},          digits,       amount}},
}};
// clang-format on

const RuleSet* find_algemeen_rules(std::string_view field_id) {
    for (const GeneralField& field : schema_algemeen)
        if (field.field_id == field_id) return &field.rules;
    return nullptr;
}

const RuleSet* find_28110_rules(std::string_view field_id) {
    for (const FicheField& field : schema_28110)
        if (field.field_id == field_id) return &field.rules;
    return nullptr;
}

}  // namespace validation
