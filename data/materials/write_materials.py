#!/usr/bin/env python3
"""Writes the starter material database (the .m6 files beside this script).

Base values (density, heat capacity, thermal conductivity, vapour diffusion resistance factor) are
design values of EN ISO 10456 (tables of design values of building materials) where the standard
lists the material, else the declared or design values of the product standard named in the
material's SOURCE text. The hygric values (effective saturation, moisture content at 80 % relative
humidity, water absorption coefficient, porosity, air permeability) are typical values of the
material class as published in the open building-physics literature; they are our own
transcription, rounded, and describe a generic product, not a particular one.

The functions are derived from those values here, so that every file is reproducible:
  - moisture storage: a one-mode retention curve theta(pC) = theta_eff / (1 + (a pC)^n)^(1 - 1/n)
    through theta_80 at the capillary pressure of 80 % RH (20 C), with the inverse on the same
    points;
  - liquid transport: Kl(theta) = rho_w * Dw(theta) * |d theta / d pC| with the diffusivity
    estimate Dw(theta) = 3.8 (A / w_f)^2 * 1000^(theta / theta_eff - 1) from the water absorption
    coefficient A, made non-decreasing.
Run again to reproduce the files bit for bit.
"""
import math
import os

RHO_W = 1000.0
# capillary pressure at 80 % relative humidity and 20 C
PC_80 = -math.log(0.8) * RHO_W * 461.89 * 293.15
LGPC_POINTS = [0, 1, 2, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7, 7.25, 7.5, 7.75, 8, 8.5, 9, 10, 11]
THETA_FRACTIONS = [0.0, 0.01, 0.02, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 1.0]

EN10456 = "EN ISO 10456 design values"

# (file stem, id, English name, German name, category, flags, colour, hatching,
#  rho, ce, lambda, mew, theta_por, theta_eff, theta_80, A (kg/m2s0.5 or None), n, Kg (s or None),
#  source of the base values)
MATERIALS = [
    ("SolidBrick", 1001, "Solid brick", "Vollziegel", "BRICK", "", "#b5472a", 5,
     1800, 1000, 0.60, 10, 0.31, 0.25, 0.005, 0.25, 1.5, 5e-10,
     "EN 1745 tabulated values of fired clay masonry units (1800 kg/m3, dry-cup mu)"),
    ("LimeSandBrick", 1002, "Lime-sand brick", "Kalksandstein", "BRICK", "", "#d8d2c0", 5,
     1800, 1000, 0.99, 25, 0.30, 0.25, 0.025, 0.045, 1.5, 5e-11,
     "EN 1745 tabulated values of calcium silicate masonry units (1800 kg/m3, dry-cup mu)"),
    ("Concrete", 1003, "Concrete", "Beton", "CONCRETE", "", "#9a9a9a", 9,
     2400, 1000, 2.00, 130, 0.15, 0.12, 0.07, 0.015, 1.5, 1e-12,
     EN10456 + ", concrete of high density (dry-cup mu)"),
    ("AeratedConcrete", 1004, "Aerated concrete", "Porenbeton", "CONCRETE", "", "#e6e2d3", 9,
     500, 1000, 0.13, 10, 0.77, 0.40, 0.012, 0.06, 1.5, 5e-9,
     "EN 1745 tabulated values of autoclaved aerated concrete (500 kg/m3, dry-cup mu)"),
    ("LimePlaster", 1005, "Lime plaster", "Kalkputz", "PLASTER", "", "#f0ead6", 3,
     1600, 1000, 0.80, 10, 0.35, 0.28, 0.008, 0.15, 1.5, 5e-10,
     EN10456 + ", plaster of lime and sand (dry-cup mu)"),
    ("CementRender", 1006, "Cement render", "Zementputz", "PLASTER", "", "#c8c4bc", 3,
     1800, 1000, 1.00, 10, 0.25, 0.20, 0.02, 0.03, 1.5, 1e-10,
     EN10456 + ", render of cement and sand (dry-cup mu)"),
    ("GypsumBoard", 1007, "Gypsum board", "Gipskartonplatte", "BUILDING_BOARDS", "", "#f4f4f4", 3,
     700, 1000, 0.21, 10, 0.65, 0.45, 0.004, 0.30, 1.5, 5e-9,
     EN10456 + ", gypsum plasterboard of 700 kg/m3 (dry-cup mu)"),
    ("MineralWool", 1008, "Mineral wool", "Mineralwolle", "INSULATION", "WATER_TIGHT", "#f2d64b", 1,
     60, 1030, 0.035, 1, 0.95, 0.05, 0.0005, None, 1.5, 5e-5,
     EN10456 + " (heat capacity, mu), thermal conductivity of an EN 13162 product of class 035"),
    ("ExpandedPolystyrene", 1009, "Expanded polystyrene (EPS)", "Expandiertes Polystyrol (EPS)", "INSULATION",
     "WATER_TIGHT", "#e9eef5", 1,
     20, 1450, 0.035, 60, 0.95, 0.03, 0.0003, None, 1.5, 1e-7,
     EN10456 + " (heat capacity, mu), thermal conductivity of an EN 13163 product of class 035"),
    ("WoodFibreBoard", 1010, "Wood-fibre board", "Holzfaserdaemmplatte", "INSULATION", "WOOD_BASED", "#a97c50", 1,
     250, 1700, 0.07, 5, 0.83, 0.30, 0.03, 0.01, 1.5, 1e-6,
     EN10456 + ", fibreboard of 250 kg/m3 (dry-cup mu)"),
    ("OSB", 1011, "Oriented strand board (OSB)", "OSB-Platte", "BUILDING_BOARDS", "WOOD_BASED", "#d9b36c", 7,
     650, 1700, 0.13, 50, 0.55, 0.40, 0.07, 0.005, 1.5, 1e-10,
     EN10456 + ", oriented strand board (dry-cup mu)"),
    ("VapourRetarderFoil", 1012, "Vapour retarder foil (PE, 0.2 mm)", "Dampfbremsfolie (PE, 0,2 mm)", "FOILS",
     "WATER_TIGHT AIR_TIGHT", "#3a7bd5", 0,
     920, 2200, 0.33, 100000, 0.001, 0.001, 0.0001, None, 1.5, None,
     EN10456 + ", polyethylene of low density"),
]


def fmt(v):
    """Seven significant digits, no trailing zeros."""
    text = "%.7g" % v
    return text


def retention(theta_eff, theta_80, n):
    """(a, m) of the one-mode retention curve through theta_80 at PC_80."""
    m = 1 - 1 / n
    a = ((theta_eff / theta_80) ** (1 / m) - 1) ** (1 / n) / PC_80
    return a, m


def theta_of_pc(pc, theta_eff, a, n, m):
    return theta_eff / (1 + (a * pc) ** n) ** m


def storage_points(theta_eff, theta_80, n):
    """lg pC and theta points, strictly falling theta, theta_eff first and 0 at lg pC 12."""
    a, m = retention(theta_eff, theta_80, n)
    xs, ys = [0.0], [theta_eff]
    for lg in LGPC_POINTS[1:]:
        y = float(fmt(theta_of_pc(10 ** lg, theta_eff, a, n, m)))
        if y < ys[-1]:
            xs.append(lg)
            ys.append(y)
    xs.append(12.0)
    ys.append(0.0)
    return xs, ys


def liquid_points(theta_eff, A, n, theta_80):
    """theta and lg Kl points, non-decreasing."""
    a, m = retention(theta_eff, theta_80, n)
    wf = theta_eff * RHO_W
    xs, ys = [], []
    for f in THETA_FRACTIONS[1:]:
        # the capacity vanishes at saturation: the last point takes the value just below
        ff = min(f, 0.99)
        theta = ff * theta_eff
        pc = ((1 / ff) ** (1 / m) - 1) ** (1 / n) / a
        ap = a * pc
        capacity = theta_eff * m * n * a * ap ** (n - 1) * (1 + ap ** n) ** (-m - 1)
        dw = 3.8 * (A / wf) ** 2 * 1000 ** (ff - 1)
        kl = RHO_W * dw * capacity
        xs.append(f * theta_eff)
        ys.append(math.log10(kl))
    # dry end two decades below the first point
    xs.insert(0, 0.0)
    ys.insert(0, ys[0] - 2)
    for i in range(1, len(ys)):
        ys[i] = max(ys[i], ys[i - 1])
    ys = [float("%.4f" % y) for y in ys]
    return xs, ys


def table(xs, ys, indent="    "):
    return indent + "   ".join(fmt(x) for x in xs) + "\n" + indent + "   ".join(fmt(y) for y in ys) + "\n"


def write(mat, folder):
    (stem, ident, en, de, category, flags, colour, hatching, rho, ce, lam, mew, theta_por, theta_eff,
     theta_80, A, n, kg, source) = mat
    hygric = ("Hygric values: typical published values of the material class, functions derived by "
              "write_materials.py.")
    lines = ["K6MAPQX! 006.002",
             "; Starter material database of Korvina: %s." % en,
             "; Source: %s." % source,
             "; %s" % hygric,
             "[IDENTIFICATION]",
             "  NAME          = en:%s|de:%s" % (en, de),
             "  PRODUCER      = en:Generic material",
             "  CATEGORY      = %s" % category]
    if flags:
        lines.append("  FLAGS         = %s" % flags)
    lines += ["  COLOUR        = %s" % colour,
              "  HATCHING      = %d" % hatching,
              "  COMMENTS      = en:Generic starter material. Source: %s. %s" % (source, hygric),
              "",
              "[STORAGE_BASE_PARAMETERS]",
              "  RHO           = %s kg/m3" % fmt(rho),
              "  CE            = %s J/kgK" % fmt(ce),
              "  THETA_POR     = %s m3/m3" % fmt(theta_por),
              "  THETA_EFF     = %s m3/m3" % fmt(theta_eff),
              "  THETA_80      = %s m3/m3" % fmt(theta_80),
              "",
              "[TRANSPORT_BASE_PARAMETERS]",
              "  LAMBDA        = %s W/mK" % fmt(lam),
              "  MEW           = %s -" % fmt(mew)]
    kl = None
    if A is not None:
        kl = liquid_points(theta_eff, A, n, theta_80)
        lines += ["  AW            = %s kg/m2s05" % fmt(A),
                  "  KLEFF         = %s s" % fmt(10 ** kl[1][-1])]
    if kg is not None:
        lines.append("  KG            = %s s" % fmt(kg))
    lines.append("")
    xs, ys = storage_points(theta_eff, theta_80, n)
    text = "\n".join(lines) + "\n"
    text += "[MOISTURE_STORAGE]\n  FUNCTION = Theta_l(pC)_de\n" + table(xs, ys)
    text += "  FUNCTION = pC(Theta_l)_de\n" + table(list(reversed(ys)), list(reversed(xs))) + "\n"
    if kl is not None:
        text += "[MOISTURE_TRANSPORT]\n  FUNCTION = lgKl(Theta_l)\n" + table(kl[0], kl[1]) + "\n"
    path = os.path.join(folder, "%s_%d.m6" % (stem, ident))
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text.rstrip("\n") + "\n")


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for mat in MATERIALS:
        write(mat, folder)


if __name__ == "__main__":
    main()
