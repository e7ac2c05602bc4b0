#!/usr/bin/env python3
"""Generates climategui/resources/text/country_codes.json from Debian's iso-codes package.

Every country carries its English short name ("_name"), its continent ("_continent") and its
subdivisions (code without the country part -> English name). Diacritics are removed and a "/"
in a name becomes "-", because the names become directory names of downloaded stations.
Usage: scripts/make_country_codes.py [output file]
"""
import json
import sys
import unicodedata

ISO_DIR = "/usr/share/iso-codes/json/"

CONTINENTS = {
    "Europe": "ALA ALB AND AUT BEL BGR BIH BLR CHE CYP CZE DEU DNK EST FIN FRA FRO GBR GGY GIB GRC "
              "HRV HUN IMN IRL ISL ISR ITA JEY JOR LIE LTU LUX LVA MCO MDA MKD MLT MNE NLD NOR POL "
              "PRT PSE ROU SJM SMR SRB SVK SVN SWE SYR UKR VAT",
    "Asia": "AFG ARE ARM AZE BGD BHR BTN CHN GEO HKG IND IOT IRN IRQ JPN KAZ KGZ KHM KOR KWT LAO LBN "
            "LKA MAC MDV MMR MNG NPL OMN PAK PRK QAT RUS SAU THA TJK TKM TUR TWN UZB VNM YEM",
    "Africa": "AGO ATF BDI BEN BFA BWA CAF CIV CMR COD COG COM CPV DJI DZA EGY ERI ESH ESP ETH GAB GHA "
              "GIN GMB GNB GNQ KEN LBR LBY LSO MAR MDG MLI MOZ MRT MUS MWI MYT NAM NER NGA REU RWA SDN "
              "SEN SHN SLE SOM SSD STP SWZ SYC TCD TGO TUN TZA UGA ZAF ZMB ZWE",
    "Southwest Pacific": "ASM AUS BRN CCK COK CXR FJI FSM GUM IDN KIR MHL MNP MYS NCL NFK NIU NRU NZL "
                         "PCN PHL PLW PNG PYF SGP SLB TKL TLS TON TUV UMI VUT WLF WSM",
    "South America": "ARG BOL BRA CHL COL ECU FLK GUF GUY PER PRY SGS SUR URY VEN",
    "North and Central America": "ABW AIA ATG BES BHS BLM BLZ BMU BRB CAN CRI CUB CUW CYM California "
                                 "DMA DOM GLP GRD GRL GTM HND HTI JAM KNA LCA MAF MEX MSR MTQ NIC PAN "
                                 "PRI SLV SPM SXM TCA TTO USA VCT VGB VIR",
    "Antarctica": "ATA BVT HMD",
}

# names that the program's users know in this form
NAME_OVERRIDES = {"USA": "United States of America"}

# countries that run research stations in Antarctica (regions of "ATA")
ANTARCTIC_STATIONS = ("ARG AUS BEL BGR BRA CHL CHN CZE DEU ECU ESP FIN FRA GBR IND ITA JPN KOR NOR "
                      "NZL PER POL ROU RUS SWE UKR URY USA ZAF").split()


def clean(text):
    text = unicodedata.normalize("NFKD", text)
    text = "".join(c for c in text if not unicodedata.combining(c))
    return text.replace("/", "-").strip()


def main():
    out_path = sys.argv[1] if len(sys.argv) > 1 else "climategui/resources/text/country_codes.json"
    with open(ISO_DIR + "iso_3166-1.json", encoding="utf-8") as f:
        countries = json.load(f)["3166-1"]
    with open(ISO_DIR + "iso_3166-2.json", encoding="utf-8") as f:
        subdivisions = json.load(f)["3166-2"]

    by_alpha3 = {c["alpha_3"]: c for c in countries}
    alpha2_to_3 = {c["alpha_2"]: c["alpha_3"] for c in countries}

    table = {}
    for continent, codes in CONTINENTS.items():
        for code in codes.split():
            if code == "California":
                table[code] = {"_name": "Climate Zones", "_continent": continent, "California": "CTZ 2016"}
                continue
            iso = by_alpha3[code]
            table[code] = {"_name": clean(NAME_OVERRIDES.get(code, iso["name"])), "_continent": continent}

    for sub in subdivisions:
        alpha2, region = sub["code"].split("-", 1)
        alpha3 = alpha2_to_3.get(alpha2)
        if alpha3 in table and alpha3 != "ATA":
            table[alpha3][region] = clean(sub["name"])

    for code in ANTARCTIC_STATIONS:
        table["ATA"][code] = table[code]["_name"] + " Antarctica Station"

    if len(table) != 250:
        raise SystemExit("expected 250 countries, got %d" % len(table))

    text = json.dumps({k: table[k] for k in sorted(table)}, ensure_ascii=False, indent=4)
    with open(out_path, "w", encoding="utf-8", newline="\r\n") as f:
        f.write(text + "\n")


if __name__ == "__main__":
    main()
