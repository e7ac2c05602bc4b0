#!/usr/bin/env python3
"""Step table of the coupled wall example: cost against accuracy of its grid and tolerance.

Runs the Release KorvinaSolver on generated copies of examples/WallHM over a shortened interval
(30 days by default) for every combination of the width of the cells at the surfaces and layer
boundaries (0.3, 1 and 2 mm) and the relative tolerance (1e-4, 1e-5, 1e-6), and compares each
run with a reference run (0.3 mm, RelTol 1e-7): temperature and relative humidity at the facade
and the wall's mean moisture mass density, hour by hour.

The grids keep the example's three layers: the layers are collapsed into one cell each and
KorvinaDiscretiser refines them again from both sides (automatic mode, the given first width,
stretch factor 1.12, widths capped at 2 mm), so only the cell widths toward the surfaces and
layer boundaries differ between the grids.

Prints a Markdown table: elements, integrator steps, wall and processor time of the solver
process, and the largest deviations from the reference. Standard library only.

    taskset -c 2-7 python3 bench/wallhm_step_table.py \\
        --solver build/release/solver/KorvinaSolver \\
        --discretiser build/release/discretiser/KorvinaDiscretiser

--keep DIR keeps the generated projects and results in DIR (else a temporary directory is used
and removed).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_EXAMPLE = os.path.normpath(os.path.join(HERE, "..", "examples", "WallHM", "WallHM.k6p"))

FIRST_WIDTHS = (0.0003, 0.001, 0.002)
REL_TOLS = (1e-4, 1e-5, 1e-6)
REFERENCE = (0.0003, 1e-7)
STRETCH = 1.12
# the example's tolerance and the deviations its grid may have from the reference
EXAMPLE_REL_TOL = 1e-5
LIMIT_T = 0.05
LIMIT_RH = 0.5
MAX_WIDTH = 0.002

OUTPUT_FILES = """\
		<OutputFiles>
			<OutputFile name="MoistureMassWall">
				<Quantity unit="kg/m3">MoistureMassDensity</Quantity>
				<TimeType>None</TimeType>
				<SpaceType>Mean</SpaceType>
				<OutputGrid>Hourly</OutputGrid>
			</OutputFile>
			<OutputFile name="TemperatureFacade">
				<Quantity unit="C">Temperature</Quantity>
				<TimeType>None</TimeType>
				<SpaceType>Single</SpaceType>
				<OutputGrid>Hourly</OutputGrid>
			</OutputFile>
			<OutputFile name="RelativeHumidityFacade">
				<Quantity unit="%">RelativeHumidity</Quantity>
				<TimeType>None</TimeType>
				<SpaceType>Single</SpaceType>
				<OutputGrid>Hourly</OutputGrid>
			</OutputFile>
		</OutputFiles>"""

OUTPUT_ASSIGNMENT = """\
		<Assignment type="Output" location="Element">
			<Reference>{name}</Reference>
			<Range>{first} 0 {last} 0</Range>
		</Assignment>
"""


def fail(message):
    sys.exit("wallhm_step_table: " + message)


def sub_once(pattern, replacement, text, flags=re.S, group_text=None):
    """Replaces the first match of pattern by replacement; with group_text the match is kept
    and only the text between its two groups is replaced. The pattern must match."""
    if group_text is None:
        result, n = re.subn(pattern, lambda m: replacement, text, count=1, flags=flags)
    else:
        result, n = re.subn(pattern, lambda m: m.group(1) + group_text + m.group(2), text, count=1, flags=flags)
    if n != 1:
        fail("pattern not found in the project: " + pattern)
    return result


def x_steps(text):
    m = re.search(r'<XSteps unit="m">([^<]*)</XSteps>', text)
    if m is None:
        fail("project without XSteps")
    return [float(v) for v in m.group(1).split()]


def material_ranges(text):
    """(reference, first column, last column) of every material assignment, in file order."""
    pattern = (r'<Assignment type="Material" location="Element">\s*<Reference>([^<]*)</Reference>\s*'
               r'<Range>\s*(\d+)\s+\d+\s+(\d+)\s+\d+\s*</Range>')
    return [(ref, int(a), int(b)) for ref, a, b in re.findall(pattern, text)]


def coarse_project(example_text, example_dir, days):
    """The example with one cell per layer, the shortened interval, absolute database paths and
    the outputs of the table."""
    steps = x_steps(example_text)
    layers = material_ranges(example_text)
    if not layers:
        fail("no material assignments in the example")
    widths = [sum(steps[a:b + 1]) for _, a, b in layers]
    text = example_text
    text = text.replace("${Project Directory}", example_dir)
    text = sub_once(r'<XSteps unit="m">[^<]*</XSteps>',
                    '<XSteps unit="m">' + " ".join("%.9g" % w for w in widths) + '</XSteps>', text)
    for i, (ref, a, b) in enumerate(layers):
        text = sub_once(r'(<Reference>' + re.escape(ref) + r'</Reference>\s*<Range>)\s*%d 0 %d 0\s*(</Range>)' % (a, b),
                        None, text, group_text="%d 0 %d 0" % (i, i))
    last = len(steps) - 1
    text = sub_once(r'(<Assignment type="Interface" location="Right">\s*<Reference>[^<]*</Reference>\s*<Range>)'
                    r'\s*%d 0 %d 0\s*(</Range>)' % (last, last),
                    None, text, group_text="%d 0 %d 0" % (len(widths) - 1, len(widths) - 1))
    # outputs are assigned after the refinement, when the element numbers are known
    text = re.sub(r'\s*<Assignment type="Output" location="(?:Element|Coordinate)">.*?</Assignment>', "", text, flags=re.S)
    text = sub_once(r'<OutputFiles>.*?</OutputFiles>', OUTPUT_FILES.strip("\t"), text)
    duration = '<ZEK:Parameter name="Duration" unit="d">%d</ZEK:Parameter>' % days
    text = sub_once(r'<ZEK:Parameter name="Duration" unit="\w+">[^<]*</ZEK:Parameter>', duration, text)
    end = '<ZEK:Parameter name="End" unit="d">%d</ZEK:Parameter>' % days
    text = sub_once(r'<ZEK:Parameter name="End" unit="\w+">[^<]*</ZEK:Parameter>', end, text)
    return text


def case_project(refined_text, rel_tol):
    """The refined project with the outputs assigned and the relative tolerance set."""
    n = len(x_steps(refined_text))
    assignments = "".join(OUTPUT_ASSIGNMENT.format(name=name, first=first, last=last)
                          for name, first, last in (("MoistureMassWall", 0, n - 1),
                                                    ("TemperatureFacade", 0, 0),
                                                    ("RelativeHumidityFacade", 0, 0)))
    text = sub_once(r'</Assignments>', assignments + "\t</Assignments>", refined_text)
    text = re.sub(r'\s*<ZEK:Parameter name="RelTol"[^>]*>[^<]*</ZEK:Parameter>', "", text)
    text = sub_once(r'</SolverParameter>',
                    '\t<ZEK:Parameter name="RelTol" unit="---">%g</ZEK:Parameter>\n\t\t</SolverParameter>' % rel_tol,
                    text)
    return text, n


def refine(discretiser, coarse_file, first_width, out_file):
    maximum = max(MAX_WIDTH, first_width * 1.0001)
    cmd = [discretiser, "-q", "--mode=auto", "--direction=X", "--minimumX=%g" % first_width,
           "--stretchX=%g" % STRETCH, "--maximumX=%g" % maximum, "--output-file=" + out_file, coarse_file]
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
    if r.returncode != 0 or not os.path.isfile(out_file):
        fail("discretiser failed (%d):\n%s" % (r.returncode, r.stdout))
    with open(out_file, encoding="utf-8") as f:
        return f.read()


def run_solver(solver, project_file):
    """(wall s, processor s, summary dict) of one solver run."""
    start = time.monotonic()
    with open(os.path.splitext(project_file)[0] + ".console.txt", "w") as console:
        p = subprocess.Popen([solver, project_file], stdout=console, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(p.pid, 0)
    wall = time.monotonic() - start
    p.returncode = os.waitstatus_to_exitcode(status) if hasattr(os, "waitstatus_to_exitcode") else status >> 8
    if p.returncode != 0:
        fail("solver failed on %s (exit code %d)" % (project_file, p.returncode))
    summary = {}
    with open(os.path.join(os.path.splitext(project_file)[0], "log", "summary.txt")) as f:
        for line in f:
            key, eq, value = line.partition("=")
            if eq:
                summary[key.strip()] = value.strip()
    return wall, usage.ru_utime + usage.ru_stime, summary


def result_column(root, name):
    """The first value column of a result file, one value per output time."""
    values = []
    header = True
    with open(os.path.join(root, "results", name + ".k6o")) as f:
        for line in f:
            if header:
                header = line.strip() != ""
                continue
            parts = line.split()
            if len(parts) >= 2:
                values.append(float(parts[1]))
    return values


def largest_deviation(values, reference):
    if len(values) != len(reference):
        fail("result files of different length (%d against %d rows)" % (len(values), len(reference)))
    return max(abs(a - b) for a, b in zip(values, reference))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--solver", required=True, help="the Release KorvinaSolver")
    parser.add_argument("--discretiser", required=True, help="KorvinaDiscretiser")
    parser.add_argument("--example", default=DEFAULT_EXAMPLE, help="the example project (default: %(default)s)")
    parser.add_argument("--days", type=int, default=30, help="simulated days (default: %(default)s)")
    parser.add_argument("--keep", help="folder for the generated projects and results (kept)")
    args = parser.parse_args()
    solver = os.path.abspath(args.solver)
    discretiser = os.path.abspath(args.discretiser)

    with open(args.example, encoding="utf-8") as f:
        example_text = f.read()
    work = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(prefix="wallhm_step_table_")
    os.makedirs(work, exist_ok=True)
    try:
        coarse_file = os.path.join(work, "coarse.k6p")
        with open(coarse_file, "w", encoding="utf-8") as f:
            f.write(coarse_project(example_text, os.path.dirname(os.path.abspath(args.example)), args.days))

        cases = [REFERENCE] + [(w, tol) for w in FIRST_WIDTHS for tol in REL_TOLS]
        refined = {}
        rows = []
        for width, tol in cases:
            if width not in refined:
                refined[width] = refine(discretiser, coarse_file, width,
                                        os.path.join(work, "grid_%gmm.k6p" % (width * 1000)))
            text, n = case_project(refined[width], tol)
            name = "case_%gmm_%g" % (width * 1000, tol)
            project_file = os.path.join(work, name + ".k6p")
            with open(project_file, "w", encoding="utf-8") as f:
                f.write(text)
            wall, cpu, summary = run_solver(solver, project_file)
            root = os.path.join(work, name)
            rows.append({
                "width": width, "tol": tol, "elements": n, "steps": int(summary.get("IntegratorSteps", "0")),
                "wall": wall, "cpu": cpu,
                "T": result_column(root, "TemperatureFacade"),
                "RH": result_column(root, "RelativeHumidityFacade"),
                "M": result_column(root, "MoistureMassWall"),
            })
            print("  %-22s %4d elements %8d steps %7.2f s wall %7.2f s processor" %
                  (name, n, rows[-1]["steps"], wall, cpu), file=sys.stderr, flush=True)

        ref = rows[0]
        print("WallHM, %d days; reference: %g mm, RelTol %g, %d elements, %d steps, %.2f s processor" %
              (args.days, ref["width"] * 1000, ref["tol"], ref["elements"], ref["steps"], ref["cpu"]))
        print()
        print("| first cell | RelTol | elements | steps | wall s | processor s "
              "| max dT facade K | max dRH facade % | max d moisture kg/m3 (%) | within limits |")
        print("|---|---|---|---|---|---|---|---|---|---|")
        ref_m = max(abs(v) for v in ref["M"])
        chosen = None
        for r in rows[1:]:
            dt = largest_deviation(r["T"], ref["T"])
            drh = largest_deviation(r["RH"], ref["RH"])
            dm = largest_deviation(r["M"], ref["M"])
            within = dt <= LIMIT_T and drh <= LIMIT_RH
            print("| %g mm | %g | %d | %d | %.2f | %.2f | %.3f | %.3f | %.3f (%.2f %%) | %s |" %
                  (r["width"] * 1000, r["tol"], r["elements"], r["steps"], r["wall"], r["cpu"],
                   dt, drh, dm, 100 * dm / ref_m, "yes" if within else "no"))
            if within and r["tol"] == EXAMPLE_REL_TOL and (chosen is None or r["cpu"] < chosen["cpu"]):
                chosen = r
        print()
        if chosen is None:
            print("No grid stays within %g K and %g %% RH at RelTol %g." % (LIMIT_T, LIMIT_RH, EXAMPLE_REL_TOL))
        else:
            print("Least processor time within %g K and %g %% RH at RelTol %g: first cell %g mm." %
                  (LIMIT_T, LIMIT_RH, EXAMPLE_REL_TOL, chosen["width"] * 1000))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
