// Automatic and explicit discretisation: splitting element widths into step sequences.

#include <KORVINA/Disc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <string>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <KORVINA/Assignment.h>
#include <KORVINA/Discretization.h>

#include "GridSlice.h"

namespace KORVINA {

namespace {

/*! Most elements one split may produce: far more than any simulation can take (a grid editor
	refuses 200000 elements in a plane), and few enough to be computed at once. */
const double MAX_ELEMENTS = 1e6;

/*! A stretch factor with as many digits as it takes to tell it from its neighbours (1.0000001
	is not 1: the digits show why a factor this close to 1 is refused). */
std::string numberText(double value) {
	for (int precision : { 6, 10, 15, 17 }) {
		const std::string text = ZEK::MessageFormatter("%1").arg(value, 1, 'g', precision).str();
		if (precision == 17 || std::strtod(text.c_str(), nullptr) == value)
			return text;
	}
	return std::string();
}

/*! Sets the last step to the width minus the sum of the others, so that the steps add up to the
	width they replace. A difference that is only the rounding of the sum keeps the step as it was:
	an end step at the minimum would otherwise fall just below it. */
void closeSum(double width, std::vector<double> & steps) {
	if (steps.empty())
		return;
	const double closing = width - std::accumulate(steps.begin(), steps.end() - 1, 0.0);
	const double rounding = 64 * std::numeric_limits<double>::epsilon() * width;
	if (!(std::fabs(closing - steps.back()) <= rounding))
		steps.back() = closing;
}

/*! Checks the common preconditions of the geometric series of one or two sides; a minimum step
	of 0 or a stretch factor of 1 or below would make the series never end, or end only after
	more elements than fit into memory. */
void checkSeriesArguments(double width, double minStep, double stretch, int sides) {
	const char * const FUNC_ID = "[Disc::doubleSidedDisc]";
	if (!(minStep > 0))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid minimum step size %1, must be greater than 0.")
			.arg(minStep), FUNC_ID);
	if (!(stretch > 1) || std::isinf(stretch))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid stretch factor %1, must be greater than 1.")
			.arg(numberText(stretch)), FUNC_ID);
	if (3 * minStep > width)
		throw ZEK::Exception("Minimum step size is too large, must be smaller than minimum element width / 3.", FUNC_ID);
	// steps of each side: the n with minStep * (stretch^n - 1) / (stretch - 1) = width / sides
	const double q = stretch - 1;
	const double count = sides * std::log1p(width / sides * q / minStep) / std::log1p(q);
	if (!(count <= MAX_ELEMENTS))
		throw ZEK::Exception(ZEK::MessageFormatter("Minimum step size %1 with stretch factor %2 is too small for the "
			"element width %3.").arg(minStep).arg(numberText(stretch)).arg(width), FUNC_ID);
}

/*! Steps between the positions x(1) .. x(n - 1) of an analytical stretch function, the last
	step closing the width. */
template <typename F>
void stepsFromPositions(double width, int n, F position, std::vector<double> & steps) {
	double previous = 0;
	for (int i = 1; i < n; ++i) {
		const double x = position(i);
		steps.push_back(x - previous);
		previous = x;
	}
	steps.push_back(0);
	closeSum(width, steps);
}

/*! The width, the step vector and the range indices of a direction (0 x, 1 y, 2 z). */
struct DirectionData {
	std::vector<double> *	steps;
	unsigned int *			low;
	unsigned int *			high;
};

const char * const SLICE_HEADINGS[3] = { "Discretization columns\n", "Discretization rows\n", "Discretization stack planes\n" };
const char * const SLICE_LEADINS[3] = {
	"  Discretizing column %1 (dx=%2) with discMode %3 into ",
	"  Discretizing row %1 (dx=%2) with discMode %3 into ",
	"  Discretizing stack plane %1 (dx=%2) with discMode %3 into " };

/*! The disc mode of slice i of direction d: bit 1 when an element of the slice with a material
	meets a material or an interface at its low side, bit 2 at its high side. */
int sliceDiscMode(const Discretization::AssignmentGrid & grid, const Discretization::BoundaryIDGrid & boundaryIDs,
	int d, unsigned int i)
{
	const unsigned int n[3] = { grid.xSize(), grid.ySize(), grid.zSize() };
	const std::uint32_t lowSide = 1u << (2 * d);
	const std::uint32_t highSide = 2u << (2 * d);
	int mode = 0;
	// stops as soon as both sides are found
	GridSlice::anyElement(n, d, i, [&](unsigned int x, unsigned int y, unsigned int z) {
		if (grid[z][y][x].m_material == nullptr)
			return false;
		const std::uint32_t flags = boundaryIDs[z][y][x];
		unsigned int nb[3] = { x, y, z };
		if (i > 0) {
			nb[d] = i - 1;
			if (grid[nb[2]][nb[1]][nb[0]].m_material != nullptr)
				mode |= 1;
		}
		if (flags & lowSide)
			mode |= 1;
		if (i + 1 < n[d]) {
			nb[d] = i + 1;
			if (grid[nb[2]][nb[1]][nb[0]].m_material != nullptr)
				mode |= 2;
		}
		if (flags & highSide)
			mode |= 2;
		return mode == 3;
	});
	return mode;
}

} // namespace


void Disc::equidistantDisc(double width, double step, std::vector<double> & steps) {
	steps.clear();
	if (step >= width) {
		steps.push_back(width);
		return;
	}
	if (!(step > 0))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid step size %1, must be greater than 0.").arg(step),
			"[Disc::equidistantDisc]");
	const double count = std::floor(width / step + 0.5);
	// a step this small against the width cannot be meant; the count would not fit into memory
	if (!(count <= MAX_ELEMENTS))
		throw ZEK::Exception(ZEK::MessageFormatter("Step size %1 is too small for the element width %2.")
			.arg(step).arg(width), "[Disc::equidistantDisc]");
	const unsigned int n = std::max(1u, static_cast<unsigned int>(count));
	steps.assign(n, width / n);
	closeSum(width, steps);
}


void Disc::singleSidedDisc(double width, double minStep, double stretch, std::vector<double> & steps) {
	steps.clear();
	checkSeriesArguments(width, minStep, stretch, 1);
	double remaining = width;
	double step = minStep;
	while (remaining > step) {
		steps.push_back(step);
		remaining -= step;
		step *= stretch;
		if (remaining == 0) {
			closeSum(width, steps);
			return;
		}
	}
	// the next step no longer fits: take back the steps larger than an even share of the rest
	double e = remaining / 2;
	std::size_t k = 0;
	while (k < steps.size() && steps[steps.size() - 1 - k] > e) {
		remaining += steps[steps.size() - 1 - k];
		++k;
		e = remaining / static_cast<double>(k + 2);
	}
	steps.resize(steps.size() - k);
	steps.insert(steps.end(), k + 2, e);
	closeSum(width, steps);
}


void Disc::doubleSidedDisc(double width, double minStep, double stretch, std::vector<double> & steps) {
	steps.clear();
	checkSeriesArguments(width, minStep, stretch, 2);
	double remaining = width;
	double step = minStep;
	std::vector<double> outer;
	std::vector<double> middle;
	bool done = false;
	while (remaining > 2 * step) {
		const double rest = remaining - 2 * step;
		if (step > rest) {
			const double third = remaining / 3;
			if (outer.empty() || third * 1.00001 >= outer.back())
				middle.assign(3, third);
			else
				middle.assign(2, remaining / 2);
			done = true;
			break;
		}
		outer.push_back(step);
		step *= stretch;
		remaining = rest;
	}
	if (!done) {
		const double half = remaining / 2;
		if (outer.empty() || half * 1.00001 >= outer.back())
			middle.assign(2, half);
		else
			middle.assign(1, remaining);
	}
	steps = outer;
	steps.insert(steps.end(), middle.begin(), middle.end());
	steps.insert(steps.end(), outer.rbegin(), outer.rend());
	closeSum(width, steps);
}


void Disc::limitMaximumStep(std::vector<double> & steps, double maxStep) {
	if (!(maxStep > 0))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid maximum step size %1, must be greater than 0.")
			.arg(maxStep), "[Disc::limitMaximumStep]");
	std::size_t a = steps.size();
	std::size_t b = 0;
	for (std::size_t i = 0; i < steps.size(); ++i) {
		if (steps[i] > maxStep) {
			a = std::min(a, i);
			b = i;
		}
	}
	if (a == steps.size())
		return;

	double sum = 0;
	std::size_t n = 0;
	double c = 0;
	auto computeSplit = [&]() {
		sum = std::accumulate(steps.begin() + a, steps.begin() + b + 1, 0.0);
		const double count = std::ceil(sum / maxStep);
		// as in the equidistant split: a count this large would not fit into memory
		if (!(count <= MAX_ELEMENTS))
			throw ZEK::Exception(ZEK::MessageFormatter("Maximum step size %1 is too small for the element width %2.")
				.arg(maxStep).arg(sum), "[Disc::limitMaximumStep]");
		n = static_cast<std::size_t>(count);
		c = sum / static_cast<double>(n);
	};
	computeSplit();
	bool extended = false;
	if (a > 0 && steps[a - 1] > c) {
		--a;
		extended = true;
	}
	if (b + 1 < steps.size() && steps[b + 1] > c) {
		++b;
		extended = true;
	}
	if (extended)
		computeSplit();

	std::vector<double> run(n, c);
	run.back() = sum - static_cast<double>(n - 1) * c;
	steps.erase(steps.begin() + a, steps.begin() + b + 1);
	steps.insert(steps.begin() + a, run.begin(), run.end());
}


void Disc::discretizeElement(double width, int discMode, double minStep, double maxStep,
	double stretchParameter, bool geometric, std::vector<double> & steps)
{
	const char * const FUNC_ID = "[Disc::discretizeElement]";
	steps.clear();
	if (discMode < 0 || discMode > 3)
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid disc mode %1.").arg(discMode), FUNC_ID);
	if (width <= minStep || discMode == 0) {
		steps.push_back(width);
		return;
	}
	if (minStep > width / 3) {
		const double third = width / 3;
		steps = { third, third, width - 2 * third };
		return;
	}
	const double p = stretchParameter;
	if (!geometric && !(p > 0 && std::isfinite(p)))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid stretch parameter %1, must be greater than 0.")
			.arg(p), FUNC_ID);
	if (!(minStep > 0))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid minimum step size %1, must be greater than 0.")
			.arg(minStep), FUNC_ID);

	if (discMode == 1 || discMode == 2) {
		if (geometric)
			singleSidedDisc(width, minStep, p, steps);
		else {
			const double T = std::tanh(p);
			int n = static_cast<int>(std::floor(1 / ((minStep / width - 1) * T / p + 1) + 0.5));
			n = std::max(n, 3);
			stepsFromPositions(width, n, [&](int i) {
				return width * (1 + std::tanh(p * (static_cast<double>(i) / n - 1)) / T); }, steps);
		}
		if (discMode == 2)
			std::reverse(steps.begin(), steps.end());
	}
	else {
		if (geometric)
			doubleSidedDisc(width, minStep, p, steps);
		else {
			const double B = 2 * p;
			const double T = std::tanh(p);
			const int n = static_cast<int>(std::floor(1 / ((2 * minStep / width - 1) * T / B + 0.5) + 0.5));
			stepsFromPositions(width, n, [&](int i) {
				return width * 0.5 * (1 + std::tanh(B * (static_cast<double>(i) / n - 0.5)) / T); }, steps);
		}
	}
	limitMaximumStep(steps, maxStep);
}


void Disc::autoDisc(const Discretization::AssignmentGrid & grid,
	std::vector<double> & xSteps, std::vector<double> & ySteps, std::vector<double> & zSteps,
	std::vector<Assignment> & assignments, int dirFlags, Range & range, double minStep,
	double maxStep, double stretch, bool geometric)
{
	const char * const FUNC_ID = "[Disc::autoDisc]";
	const double p = geometric ? stretch : stretch * 0.5 + 1.6;
	DirectionData dirs[3] = {
		{ &xSteps, &range.m_left, &range.m_right },
		{ &ySteps, &range.m_bottom, &range.m_top },
		{ &zSteps, &range.m_back, &range.m_front } };

	// a stale grid would be read beyond its ends
	if (grid.xSize() != xSteps.size() || grid.ySize() != ySteps.size() || grid.zSize() != zSteps.size())
		throw ZEK::Exception("The assignment grid does not match the discretization.", FUNC_ID);
	for (int d = 0; d < 3; ++d) {
		if ((dirFlags & (1 << d)) && *dirs[d].low <= *dirs[d].high && *dirs[d].high >= dirs[d].steps->size())
			throw ZEK::Exception(ZEK::MessageFormatter("Range %1 does not fit the discretization grid.")
				.arg(range.formattedString()), FUNC_ID);
	}

	ZEK::postMessage("Updating boundary ID grid\n", ZEK::MessageType::Progress, FUNC_ID, 3);
	Discretization::BoundaryIDGrid boundaryIDs;
	Discretization::updateBoundaryIDGrid(static_cast<unsigned int>(xSteps.size()), static_cast<unsigned int>(ySteps.size()),
		static_cast<unsigned int>(zSteps.size()), assignments, boundaryIDs);

	// every refinement is computed on the unchanged grid before anything is applied
	std::vector<std::vector<double> > newSteps[3];
	for (int d = 0; d < 3; ++d) {
		if (!(dirFlags & (1 << d)) || *dirs[d].low > *dirs[d].high)
			continue;
		std::vector<int> modes;
		for (unsigned int i = *dirs[d].low; i <= *dirs[d].high; ++i)
			modes.push_back(sliceDiscMode(grid, boundaryIDs, d, i));
		ZEK::postMessage(SLICE_HEADINGS[d], ZEK::MessageType::Progress, FUNC_ID, 3);
		const std::vector<double> widths(dirs[d].steps->begin() + *dirs[d].low, dirs[d].steps->begin() + *dirs[d].high + 1);
		// the steps of the direction outside the range stay as they are
		double count = static_cast<double>(dirs[d].steps->size() - widths.size());
		for (std::size_t k = 0; k < widths.size(); ++k) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter(SLICE_LEADINS[d]).arg(static_cast<unsigned int>(k))
				.arg(widths[k]).arg(modes[k]), ZEK::MessageType::Progress, FUNC_ID, 3);
			std::vector<double> steps;
			try {
				discretizeElement(widths[k], modes[k], minStep, maxStep, p, geometric, steps);
			}
			catch (...) {
				// the error gets a line of its own
				ZEK::postMessage("\n", ZEK::MessageType::Raw, FUNC_ID, 3);
				throw;
			}
			ZEK::postFormattedMessage(ZEK::MessageFormatter("%1 elements\n").arg(static_cast<unsigned int>(steps.size())),
				ZEK::MessageType::Raw, FUNC_ID, 3);
			// many wide slices together may exceed what each one keeps to
			count += static_cast<double>(steps.size());
			if (count > MAX_ELEMENTS)
				throw ZEK::Exception(ZEK::MessageFormatter("The discretization would give more than %1 elements in one "
					"direction.").arg(static_cast<unsigned int>(MAX_ELEMENTS)), FUNC_ID);
			newSteps[d].push_back(steps);
		}
	}

	for (int d = 0; d < 3; ++d) {
		if (newSteps[d].empty())
			continue;
		const unsigned int low = *dirs[d].low;
		unsigned int inserted = 0;
		for (const std::vector<double> & steps : newSteps[d]) {
			Disc::modifySteps(1 << d, steps, low + inserted, low + inserted,
				static_cast<unsigned int>(xSteps.size()), static_cast<unsigned int>(ySteps.size()),
				static_cast<unsigned int>(zSteps.size()), *dirs[d].steps, assignments);
			inserted += static_cast<unsigned int>(steps.size());
		}
		*dirs[d].high = low + inserted - 1;
	}
}


void Disc::discretizeRange(std::vector<double> & xSteps, std::vector<double> & ySteps,
	std::vector<double> & zSteps, std::vector<Assignment> & assignments, int dirFlags, Range & range,
	bool equidistant, int discMode, double step, double maxStep, double stretch, bool geometric)
{
	const char * const FUNC_ID = "[Disc::discretizeRange]";
	const double p = geometric ? stretch : stretch * 0.5 + 1.6;
	DirectionData dirs[3] = {
		{ &xSteps, &range.m_left, &range.m_right },
		{ &ySteps, &range.m_bottom, &range.m_top },
		{ &zSteps, &range.m_back, &range.m_front } };
	for (int d = 0; d < 3; ++d) {
		if (!(dirFlags & (1 << d)))
			continue;
		const unsigned int first = *dirs[d].low;
		if (first >= dirs[d].steps->size())
			throw ZEK::Exception(ZEK::MessageFormatter("Range %1 does not fit the discretization grid.")
				.arg(range.formattedString()), FUNC_ID);
		const double width = (*dirs[d].steps)[first];
		if (step >= width)
			return;
		std::vector<double> steps;
		if (equidistant)
			equidistantDisc(width, step, steps);
		else
			discretizeElement(width, discMode, step, maxStep, p, geometric, steps);
		Disc::modifySteps(1 << d, steps, first, first,
			static_cast<unsigned int>(xSteps.size()), static_cast<unsigned int>(ySteps.size()),
			static_cast<unsigned int>(zSteps.size()), *dirs[d].steps, assignments);
		*dirs[d].high = first + static_cast<unsigned int>(steps.size()) - 1;
	}
}

} // namespace KORVINA
