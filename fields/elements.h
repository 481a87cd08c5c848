// The text elements of the declaration, each with the longest text the administration
// takes in it (the maxLength of its type in the administration's schema of the income year,
// kept there as a comment but applied at upload). The one place their names are written.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace fields {

// Gives the declaration's elements one shared definition, a name with a length limit, as
// compile-time constants. Other code points at them by address, as FicheField::element and
// DeclarationText::element do, so a text travels with its limit and no lookup by name is needed.
// Because the constants are inline, each has a single address in the whole program, and pointers
// taken in different source files compare equal. A new constant must also go into all_elements
// with the array size raised: too many entries do not compile, but a size larger than the list
// leaves null pointers at the end.
struct Element {
    // Views a string literal, which lives as long as the program, so copies of an Element never
    // dangle.
    std::string_view name;
    // Characters, not bytes: the size() of a string_view counts chars, so in UTF-8 text an "é"
    // would count as 2 there but as 1 here.
    std::size_t max_length;  // in characters
};

namespace el {

// clang-format off
inline constexpr Element v0002_inkomstenjaar{"v0002_inkomstenjaar", 4};
inline constexpr Element v0010_bestandtype{"v0010_bestandtype", 8};
// Ten characters take a two-digit day and month, a four-digit year and two separators: 2 + 2 + 4 +
// 2.
inline constexpr Element v0011_aanmaakdatum{"v0011_aanmaakdatum", 10};
// Four characters end at 9999, far shorter than the 12 of f2009_volgnummer.
inline constexpr Element v0012_sequentieelnr{"v0012_sequentieelnr", 4};
inline constexpr Element v0014_naam{"v0014_naam", 41};
inline constexpr Element v0015_adres{"v0015_adres", 32};
inline constexpr Element v0016_postcode{"v0016_postcode", 4};
inline constexpr Element v0017_gemeente{"v0017_gemeente", 27};
// Separators count too: "+32470123456" is exactly 12 characters, while "+32 470 12 34 56" is 16
// and too long.
inline constexpr Element v0018_telefoonnummer{"v0018_telefoonnummer", 12};
inline constexpr Element v0021_contactpersoon{"v0021_contactpersoon", 34};
inline constexpr Element v0022_taalcode{"v0022_taalcode", 1};
inline constexpr Element v0023_emailadres{"v0023_emailadres", 44};
// Takes 10 characters, the length of an enterprise number; an 11-digit national number does not
// fit, though f2011_nationaalnr, with the same ending, has room for one.
inline constexpr Element v0024_nationaalnr{"v0024_nationaalnr", 10};
inline constexpr Element v0025_typeenvoi{"v0025_typeenvoi", 1};
inline constexpr Element v0028_landwoonplaats{"v0028_landwoonplaats", 5};
// One character longer than v0024_nationaalnr, so 11 digits fit; the two limits must not be
// swapped.
inline constexpr Element v0030_nationaalnummer{"v0030_nationaalnummer", 11};
inline constexpr Element a1002_inkomstenjaar{"a1002_inkomstenjaar", 4};
inline constexpr Element a1005_registratienummer{"a1005_registratienummer", 10};
inline constexpr Element a1007_division{"a1007_division", 4};
// Together with a1012_naamnl2 this gives 28 + 31 = 59 characters, but only if the split uses both
// parts well: a first part cut at 20 leaves 20 + 31 = 51. A name that fits the pair can still be
// too long for the 41 of v0014_naam.
inline constexpr Element a1011_naamnl1{"a1011_naamnl1", 28};
inline constexpr Element a1012_naamnl2{"a1012_naamnl2", 31};
inline constexpr Element a1013_adresnl{"a1013_adresnl", 32};
inline constexpr Element a1014_postcodebelgisch{"a1014_postcodebelgisch", 4};
inline constexpr Element a1015_gemeente{"a1015_gemeente", 27};
inline constexpr Element a1016_landwoonplaats{"a1016_landwoonplaats", 5};
inline constexpr Element a1017_telefoonnummer{"a1017_telefoonnummer", 12};
inline constexpr Element a1019_contactpersoon{"a1019_contactpersoon", 34};
inline constexpr Element a1020_taalcode{"a1020_taalcode", 1};
inline constexpr Element a1038_emailadres{"a1038_emailadres", 44};
// The r8 and r9 elements are counts and control totals beside a few repeated identifying texts,
// which keep the lengths they have in the a and f groups.
inline constexpr Element r8002_inkomstenjaar{"r8002_inkomstenjaar", 4};
inline constexpr Element r8005_registratienummer{"r8005_registratienummer", 10};
inline constexpr Element r8007_division{"r8007_division", 4};
inline constexpr Element r8010_aantalrecords{"r8010_aantalrecords", 8};
// Eighteen digits stay below 2^63 (about 9.22 x 10^18), so a total that fits here also fits a
// signed 64-bit integer.
inline constexpr Element r8011_controletotaal{"r8011_controletotaal", 18};
inline constexpr Element r8012_controletotaal{"r8012_controletotaal", 18};
inline constexpr Element r8013_totaalvoorheffingen{"r8013_totaalvoorheffingen", 18};
inline constexpr Element r9002_inkomstenjaar{"r9002_inkomstenjaar", 4};
inline constexpr Element r9010_aantallogbestanden{"r9010_aantallogbestanden", 8};
inline constexpr Element r9011_totaalaantalrecords{"r9011_totaalaantalrecords", 8};
inline constexpr Element r9012_controletotaal{"r9012_controletotaal", 18};
inline constexpr Element r9013_controletotaal{"r9013_controletotaal", 18};
inline constexpr Element r9014_controletotaal{"r9014_controletotaal", 18};
inline constexpr Element f2002_inkomstenjaar{"f2002_inkomstenjaar", 4};
inline constexpr Element f2005_registratienummer{"f2005_registratienummer", 10};
inline constexpr Element f2007_division{"f2007_division", 4};
inline constexpr Element f2008_typefiche{"f2008_typefiche", 5};
inline constexpr Element f2009_volgnummer{"f2009_volgnummer", 12};
inline constexpr Element f2011_nationaalnr{"f2011_nationaalnr", 11};
inline constexpr Element f2012_geboortedatum{"f2012_geboortedatum", 10};
inline constexpr Element f2013_naam{"f2013_naam", 41};
// Much longer than the 32 of v0015_adres and a1013_adresnl, so a length checked against one group
// says nothing about another; f2017_gemeente differs likewise, 50 against 27.
inline constexpr Element f2015_adres{"f2015_adres", 150};
inline constexpr Element f2016_postcodebelgisch{"f2016_postcodebelgisch", 4};
inline constexpr Element f2017_gemeente{"f2017_gemeente", 50};
inline constexpr Element f2018_landwoonplaats{"f2018_landwoonplaats", 5};
inline constexpr Element f2027_taalcode{"f2027_taalcode", 1};
inline constexpr Element f2028_typetraitement{"f2028_typetraitement", 1};
inline constexpr Element f2029_enkelopgave325{"f2029_enkelopgave325", 1};
inline constexpr Element f2105_birthplace{"f2105_birthplace", 27};
// Three times the 4 characters of f2016_postcodebelgisch, so a longer postal code fits only here.
inline constexpr Element f2112_buitenlandspostnummer{"f2112_buitenlandspostnummer", 12};
inline constexpr Element f2114_voornamen{"f2114_voornamen", 15};
inline constexpr Element f10_2041_overheidspersoneel{"f10_2041_overheidspersoneel", 1};
inline constexpr Element f10_2055_datumvanindienstt{"f10_2055_datumvanindienstt", 10};
inline constexpr Element f10_2056_datumvanvertrek{"f10_2056_datumvanvertrek", 10};
// Shorter than f10_2226_kmzone2207, which takes 11, so a number that fits there can be too long
// here.
inline constexpr Element f10_2058_km{"f10_2058_km", 8};
// Wider than the totals it adds up: two 11-digit totals of 99999999999 make 199999999998, which is
// 12 digits, before the further columns are added.
inline constexpr Element f10_2059_totaalcontrole{"f10_2059_totaalcontrole", 13};
inline constexpr Element f10_2060_gewonebezoldiginge{"f10_2060_gewonebezoldiginge", 11};
// Amounts that each fit do not guarantee that their sum does: 60000000000 twice is 120000000000,
// 12 digits. The computed total therefore needs its own length check.
inline constexpr Element f10_2062_totaal{"f10_2062_totaal", 11};
inline constexpr Element f10_2071_totalevergoeding{"f10_2071_totalevergoeding", 11};
// As whole cents without a separator, 11 digits reach 99999999999, or 999,999,999.99.
inline constexpr Element f10_2074_bedrijfsvoorheffing{"f10_2074_bedrijfsvoorheffing", 11};
inline constexpr Element f10_2076_voordelenaardbedrag{"f10_2076_voordelenaardbedrag", 11};
inline constexpr Element f10_2077_totaal{"f10_2077_totaal", 11};
inline constexpr Element f10_2078_compensationamountwithoutstandards{"f10_2078_compensationamountwithoutstandards", 11};
inline constexpr Element f10_2086_openbaargemeenschap{"f10_2086_openbaargemeenschap", 11};
inline constexpr Element f10_2088_andervervoermiddel{"f10_2088_andervervoermiddel", 11};
// A limit of 15 among neighbours of 11: the number order here does not group elements by kind, so
// a limit cannot be inferred from the line above.
inline constexpr Element f10_2099_aard{"f10_2099_aard", 15};
inline constexpr Element f10_2109_fiscaalidentificat{"f10_2109_fiscaalidentificat", 27};
inline constexpr Element f10_2131_bedrijfsvoorheffingvanwerkgever{"f10_2131_bedrijfsvoorheffingvanwerkgever", 11};
inline constexpr Element f10_2200_compensationwithstandards{"f10_2200_compensationwithstandards", 11};
inline constexpr Element f10_2201_compensationwithdocuments{"f10_2201_compensationwithdocuments", 11};
inline constexpr Element f10_2207_travelbicycleorspeedpedelec{"f10_2207_travelbicycleorspeedpedelec", 11};
inline constexpr Element f10_2208_benefitprovisionbicycleorspeedpedelec{"f10_2208_benefitprovisionbicycleorspeedpedelec", 11};
inline constexpr Element f10_2226_kmzone2207{"f10_2226_kmzone2207", 11};
// clang-format on

}  // namespace el

// Every text element the declaration can write in some income year, in the order above;
// which of them a year writes follows from its fiche columns (fields/catalogue.h).
inline constexpr std::array<const Element*, 82> all_elements = {
    &el::v0002_inkomstenjaar,
    &el::v0010_bestandtype,
    &el::v0011_aanmaakdatum,
    &el::v0012_sequentieelnr,
    &el::v0014_naam,
    &el::v0015_adres,
    &el::v0016_postcode,
    &el::v0017_gemeente,
    &el::v0018_telefoonnummer,
    &el::v0021_contactpersoon,
    &el::v0022_taalcode,
    &el::v0023_emailadres,
    &el::v0024_nationaalnr,
    &el::v0025_typeenvoi,
    &el::v0028_landwoonplaats,
    &el::v0030_nationaalnummer,
    &el::a1002_inkomstenjaar,
    &el::a1005_registratienummer,
    &el::a1007_division,
    &el::a1011_naamnl1,
    &el::a1012_naamnl2,
    &el::a1013_adresnl,
    &el::a1014_postcodebelgisch,
    &el::a1015_gemeente,
    &el::a1016_landwoonplaats,
    &el::a1017_telefoonnummer,
    &el::a1019_contactpersoon,
    &el::a1020_taalcode,
    &el::a1038_emailadres,
    &el::r8002_inkomstenjaar,
    &el::r8005_registratienummer,
    &el::r8007_division,
    &el::r8010_aantalrecords,
    &el::r8011_controletotaal,
    &el::r8012_controletotaal,
    &el::r8013_totaalvoorheffingen,
    &el::r9002_inkomstenjaar,
    &el::r9010_aantallogbestanden,
    &el::r9011_totaalaantalrecords,
    &el::r9012_controletotaal,
    &el::r9013_controletotaal,
    &el::r9014_controletotaal,
    &el::f2002_inkomstenjaar,
    &el::f2005_registratienummer,
    &el::f2007_division,
    &el::f2008_typefiche,
    &el::f2009_volgnummer,
    &el::f2011_nationaalnr,
    &el::f2012_geboortedatum,
    &el::f2013_naam,
    &el::f2015_adres,
    &el::f2016_postcodebelgisch,
    &el::f2017_gemeente,
    &el::f2018_landwoonplaats,
    &el::f2027_taalcode,
    &el::f2028_typetraitement,
    &el::f2029_enkelopgave325,
    &el::f2105_birthplace,
    &el::f2112_buitenlandspostnummer,
    &el::f2114_voornamen,
    &el::f10_2041_overheidspersoneel,
    &el::f10_2055_datumvanindienstt,
    &el::f10_2056_datumvanvertrek,
    &el::f10_2058_km,
    &el::f10_2059_totaalcontrole,
    &el::f10_2060_gewonebezoldiginge,
    &el::f10_2062_totaal,
    &el::f10_2071_totalevergoeding,
    &el::f10_2074_bedrijfsvoorheffing,
    &el::f10_2076_voordelenaardbedrag,
    &el::f10_2077_totaal,
    &el::f10_2078_compensationamountwithoutstandards,
    &el::f10_2086_openbaargemeenschap,
    &el::f10_2088_andervervoermiddel,
    &el::f10_2099_aard,
    &el::f10_2109_fiscaalidentificat,
    &el::f10_2131_bedrijfsvoorheffingvanwerkgever,
    &el::f10_2200_compensationwithstandards,
    &el::f10_2201_compensationwithdocuments,
    &el::f10_2207_travelbicycleorspeedpedelec,
    &el::f10_2208_benefitprovisionbicycleorspeedpedelec,
    &el::f10_2226_kmzone2207,
};

}  // namespace fields
