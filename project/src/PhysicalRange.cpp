/*
 * Holds one table of allowed ranges for physical quantities and tells from it whether a value lies
 * within its range. Every lookup goes through rule(), which finds the row of a quantity; problem()
 * then compares the value with the limits of that row and returns a text for a message, while the
 * other methods hand out single columns. Values and limits are in the base unit of the row, and
 * the shown unit matters only when a generic text is put together.
 */
#include "KORVINA/PhysicalRange.h"

#include <cmath>
#include <stdexcept>

#include <ZEK/MessageFormatter.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

namespace KORVINA {

namespace {

/*! One row of the range table. The texts, where given, replace the generic ones. */
struct RangeRule {
	PhysicalRange::Quantity	quantity;
	const char *			baseUnit;
	const char *			shownUnit;		///< unit of the limits in the generic texts
	double					minimum;
	double					maximum;
	const char *			belowText;		///< text for values below the minimum, or null
	const char *			aboveText;		///< text for values above the maximum, or null
};

const char * const NEGATIVE_TEXT = "negative, which this quantity cannot be.";
const char * const PERCENT_TEXT = "outside 0 to 100 %.";

// Limits are in baseUnit even where another unit is shown: the temperature maximum of 473.15 K
// appears in the text as 200 C. A null text selects the generic one.
const RangeRule RULES[] = {
	{ PhysicalRange::Temperature,			"K",		"C",		0,	473.15,	"below absolute zero (-273.15 C).", nullptr },
	{ PhysicalRange::RelativeHumidity,		"---",		"%",		0,	1,		PERCENT_TEXT, PERCENT_TEXT },
	{ PhysicalRange::CloudCover,			"---",		"%",		0,	1,		PERCENT_TEXT, PERCENT_TEXT },
	{ PhysicalRange::VaporPressure,			"Pa",		"Pa",		0,	1e6,	NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::GasPressure,			"Pa",		"Pa",		0,	1e7,	NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::WindVelocity,			"m/s",		"m/s",		0,	150,	NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::ShortWaveRadiation,	"W/m2",		"W/m2",		0,	5000,	NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::LongWaveRadiation,		"W/m2",		"W/m2",		0,	5000,	NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::RainFlux,				"kg/m2s",	"kg/m2s",	0,	1,		NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::HeatTransferCoefficient, "W/m2K",	"W/m2K",	0,	10000,	NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::MassFlow,				"kg/s",		"kg/s",		0,	1000,	NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::SdValue,				"m",		"m",		0,	1e5,	NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::VOCTransferCoefficient, "m/s",		"m/s",		0,	1000,	NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::MoistureContent,		"kg/m3",	"kg/m3",	0,	1000,	NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::VaporTransferCoefficient, "s/m",	"s/m",		0,	100,	NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::SurfaceCoefficient,	"---",		"---",		0,	1,		"outside 0 to 1.", "outside 0 to 1." },
	{ PhysicalRange::VolumetricMoistureContent, "m3/m3", "m3/m3",	0,	1,		NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::OutputStepSize,		"s",		"s",		1,	1e12,	nullptr, nullptr },
	{ PhysicalRange::CellWidth,				"m",		"mm",		1e-6, 1e6,	"below the smallest cell width of 0.001 mm (1 um).", nullptr },
	{ PhysicalRange::SimulationDuration,	"s",		"a",		1,	1000 * 31536000.0, "below 1 s.", nullptr },
	{ PhysicalRange::HeatExchangerCoefficient, "W/K",	"W/K",		0,	1e6,	NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::AirPermeance,			"m3/m2sPa",	"m3/m2hPa",	0,	100 / 3600.0, NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::BuildingHeight,		"m",		"m",		0,	1000,	NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::MechanicalPressure,	"Pa",		"Pa",		0,	1e4,	NEGATIVE_TEXT, nullptr },
	{ PhysicalRange::TemperatureDifference,	"K",		"K",		0,	473.15,	NEGATIVE_TEXT, nullptr },
};

// Compares row counts only. Each quantity must also have a row of its own, since rule() takes the
// first match and throws for a quantity it does not find.
static_assert(sizeof(RULES) / sizeof(RULES[0]) == PhysicalRange::NUM_Quantity,
			  "every quantity needs its row in the range table");

// Searches by the quantity field and not by index, so the rows may stand in any order.
const RangeRule & rule(PhysicalRange::Quantity q) {
	for (const RangeRule & r : RULES)
		if (r.quantity == q)
			return r;
	throw std::out_of_range("no range rule for this quantity");
}

/*! The limit in the unit the texts show it in. */
double shownValue(const RangeRule & r, double baseValue) {
	// baseValue is this function's own copy, so the limit in the table stays as it is.
	ZEK::UnitList::instance().convert(ZEK::Unit(r.baseUnit).id(), ZEK::Unit(r.shownUnit).id(), baseValue);
	return baseValue;
}

} // namespace


std::string PhysicalRange::problem(Quantity q, double baseValue) {
	// Must come before the limits: comparisons with NaN are false, so NaN would pass both of them
	// and count as in range.
	if (!std::isfinite(baseValue))
		return "not a finite number.";
	const RangeRule & r = rule(q);
	// Both limits belong to the range: a relative humidity of exactly 0 or 1 gives the empty
	// string, while 1.01 gives the percent text.
	if (baseValue < r.minimum) {
		if (r.belowText != nullptr)
			return r.belowText;
		// Reached for the output step size, whose row has no text of its own: 0.5 s is reported as
		// below 1 s.
		return ZEK::MessageFormatter("below %1 %2.").arg(shownValue(r, r.minimum)).arg(r.shownUnit).str();
	}
	if (baseValue > r.maximum) {
		if (r.aboveText != nullptr)
			return r.aboveText;
		return ZEK::MessageFormatter("above %1 %2.").arg(shownValue(r, r.maximum)).arg(r.shownUnit).str();
	}
	return std::string();
}


double PhysicalRange::minimum(Quantity q) {
	return rule(q).minimum;
}


double PhysicalRange::maximum(Quantity q) {
	return rule(q).maximum;
}


const char * PhysicalRange::baseUnit(Quantity q) {
	return rule(q).baseUnit;
}

} // namespace KORVINA
