/*
 * Turns enumeration values of the interface settings into translated texts for the user. The texts
 * sit in constant tables in which the position of an entry is the enumeration value it belongs to.
 * Each public method picks a table and a fallback text and passes them with the value to lookup(),
 * which checks the range and translates the result through tr(). The WTA methods first choose the
 * table by indoor model, because the same class number has a different text in the 2014 and 2025
 * models. Nothing is changed at run time, so the methods can be called in any order.
 */
#include "KorInterfaceData.h"

#include <QCoreApplication>

namespace {

/*! Translates a text in the context of this class. */
QString tr(const char * text) {
	// The context must equal the first argument of the QT_TRANSLATE_NOOP entries below, else their
	// translations are not found. Without a matching translation Qt returns the English source
	// text.
	return QCoreApplication::translate("KorInterfaceData", text);
}

/*! The entry at index value of a table of n texts, else the fallback. The texts are marked for
	translation where the tables are defined and translated here. */
QString lookup(const char * const * texts, int n, int value, const char * fallback) {
	// Checks both ends before the table is read: with n = 5 the values 0 to 4 are valid, while -1
	// and 5 give the fallback, which is translated as well.
	if (value < 0 || value >= n)
		return tr(fallback);
	return tr(texts[value]);
}

// Takes the table by reference so that the compiler deduces its length N. An entry added to a
// table therefore extends the valid range without a count to maintain. The call with four
// arguments inside goes to the function above.
template <int N>
QString lookup(const char * const (&texts)[N], int value, const char * fallback) {
	return lookup(texts, N, value, fallback);
}

// The order is the contract here: value 2 gives "Detailed surface", so an entry inserted in the
// middle would shift the names of all values after it. The macro leaves the text as it is and
// marks it for the translation tools. The English text is also the key of its translation, so
// rewording it needs updated translation files.
const char * const BASIC_TYPE_NAMES[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "Simplified surface for indoor"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Simplified surface for outdoor"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Detailed surface"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Simplified surface for ground contact"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "External data source (FMU)")
};
const char * const BASIC_TYPE_UNKNOWN = QT_TRANSLATE_NOOP("KorInterfaceData", "Unknown basic interface type");

// Entries 3 and 4, the two WTA models, must stay at the positions given by INDOOR_WTA_2014 and
// INDOOR_WTA_2025 below.
const char * const INDOOR_NAMES[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "DIN 4108-3 2001, heat flow downwards"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "DIN 4108-3 2001, heat flow horizontal/upwards"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "DIN 4108-3 2014"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2014 adaptive indoor climate"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2025 adaptive indoor climate"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "ASHRAE 160 simplified indoor climate"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "ASHRAE 160 intermediate indoor climate"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "User-defined indoor climate")
};
// Runs parallel to INDOOR_NAMES: a model needs an entry at the same position in both tables. If
// one were missing at the end here, the model would have a name but the unknown text as its
// description.
const char * const INDOOR_DESCRIPTIONS[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "Indoor conditions with constant climate. Heat exchange coefficient for downward heatflow according to DIN 4108-3 2001. Only for thermal simulations."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Indoor conditions with constant climate. Heat exchange coefficient for horizontal and upward heatflow according to DIN 4108-3 2001. Only for thermal simulations."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Indoor conditions with constant climate according to DIN 4108-3 2014. Only for thermal simulations."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Adaptive indoor conditions with climate depending on ambient temperature according to WTA 6.2 from 2014. This model is also recommended according to ISO 15026-2023 and DIN 4108-3-2024."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Adaptive indoor conditions with climate depending on ambient temperature and relative humidity according to WTA 6.2 from 2025."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Adaptive indoor conditions according to ASHRAE 160 simplified method. Indoor relative humidity follows Table 4-2 and indoor temperature follows Table 4-1."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Adaptive indoor conditions according to ASHRAE 160 intermediate method. Indoor humidity is derived from moisture generation, ventilation and HVAC assumptions."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Indoor conditions with constant climate. Values can be given by the user.")
};
// Serves as fallback for the name and for the description of an indoor model.
const char * const INDOOR_UNKNOWN = QT_TRANSLATE_NOOP("KorInterfaceData", "Unknown indoor interface type");

// Indexed by the moisture-load class, not by the indoor model: 0 is low, 1 normal, 2 increased, 3
// high and 4 user-defined.
const char * const WTA2014_NAMES[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2014 indoor climate model for low moisture load"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2014 indoor climate model for normal moisture load"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2014 indoor climate model for increased moisture load (plus 5%)"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2014 indoor climate model for high moisture load"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "User-defined values for WTA 6.2 2014 model")
};
const char * const WTA2014_DESCRIPTIONS[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2014 and DIN 4108-3 2024 indoor climate model for low moisture load."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2014 and DIN 4108-3 2024 indoor climate model for normal moisture load."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2014 and DIN 4108-3 2024 indoor climate model for increased moisture load (plus 5%). This model should be used for assessments according to ISO 15026-2023 and DIN 4108-3-2024 D3"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2014 and DIN 4108-3 2024 indoor climate model for high moisture load."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "User-defined values for WTA 6.2 2014 model.")
};
// Has the same class order as the 2014 table, so a class number keeps its meaning when the indoor
// model changes between the two. The wording differs, for example class 2 has no "plus 5%" here.
const char * const WTA2025_NAMES[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2025 indoor climate model for low moisture load"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2025 indoor climate model for normal moisture load"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2025 indoor climate model for increased moisture load"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2025 indoor climate model for high moisture load"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "User-defined values for WTA 6.2 2025 model")
};
const char * const WTA2025_DESCRIPTIONS[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2025 indoor climate model for low moisture load."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2025 indoor climate model for normal moisture load."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2025 indoor climate model for increased moisture load. This model should be used for assessments."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2025 indoor climate model for high moisture load."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "User-defined values for WTA 6.2 2025 model.")
};
// The name and description fallbacks differ in the closing full stop, following the style of the
// tables they stand in for.
const char * const WTA_UNKNOWN_NAME = QT_TRANSLATE_NOOP("KorInterfaceData", "Unknown indoor WTA interface type");
const char * const WTA_UNKNOWN_DESCRIPTION = QT_TRANSLATE_NOOP("KorInterfaceData", "Unknown indoor WTA interface type.");

// Value 0 is the residential kind, value 1 the user-defined one; the descriptions below follow the
// same order.
const char * const OCCUPANCY_NAMES[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "Residential moisture generation"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "User-defined moisture generation")
};
const char * const OCCUPANCY_DESCRIPTIONS[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "Residential moisture generation according to ASHRAE 160 Table 4-3 based on bedroom count, with optional additional moisture from a jetted tub."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "User-defined moisture generation rate entered directly as m_dot.")
};
const char * const OCCUPANCY_UNKNOWN_NAME = QT_TRANSLATE_NOOP("KorInterfaceData", "Unknown ASHRAE 160 occupancy type");
const char * const OCCUPANCY_UNKNOWN_DESCRIPTION = QT_TRANSLATE_NOOP("KorInterfaceData", "Unknown ASHRAE 160 occupancy type.");

// Value 0 is standard construction, 1 airtight construction and 2 user-defined.
const char * const VENTILATION_NAMES[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "Default ventilation, standard construction"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Default ventilation, airtight construction"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "User-defined ventilation")
};
// The air change rates 0.2 and 0.1 are plain text here. Editing them changes what the user reads,
// not a calculation.
const char * const VENTILATION_DESCRIPTIONS[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "Use the ASHRAE 160 default ventilation rate for standard construction, corresponding to 0.2 air changes per hour."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Use the ASHRAE 160 default ventilation rate for airtight construction, corresponding to 0.1 air changes per hour."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Use a user-defined ventilation input. This can later be provided either as ACH together with building volume or directly as Q.")
};
const char * const VENTILATION_UNKNOWN_NAME = QT_TRANSLATE_NOOP("KorInterfaceData", "Unknown ASHRAE 160 ventilation type");
const char * const VENTILATION_UNKNOWN_DESCRIPTION = QT_TRANSLATE_NOOP("KorInterfaceData", "Unknown ASHRAE 160 ventilation type.");

// Shares its order with OUTDOOR_DESCRIPTIONS: value 1 is the location climate in both.
const char * const OUTDOOR_NAMES[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "DIN 4108 constant climate"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Location climate"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "ASHRAE 160 outdoor")
};
const char * const OUTDOOR_DESCRIPTIONS[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "Constant outdoor temperature and relative humidity."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Outdoor conditions using the location climate data. One can select which boundary flux is possible."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "ASHRAE 160 outdoor climate model based on location climate data. The dedicated ASHRAE 160 rain formulation can be configured separately.")
};
const char * const OUTDOOR_UNKNOWN = QT_TRANSLATE_NOOP("KorInterfaceData", "Unknown outdoor interface type");

// The depth limits are part of the displayed text; the choice of an entry depends on its position
// alone.
const char * const GROUND_NAMES[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "DIN 4108 B2, depth > 1 m"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "DIN 4108-3, depth < 1 m"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "DIN 4108-3, critical ground assumption"),
	QT_TRANSLATE_NOOP("KorInterfaceData", "WTA 6.2 2025 ground climate")
};
const char * const GROUND_DESCRIPTIONS[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "Constant ground temperature and relative humidity according to DIN 4108 B2 for depths greater than 1 m."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Ground contact for depth of less than 1m according to DIN 4108-3 D.2.4."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Ground contact for depth 1m or higher. Critical assumption from DIN 4108-3 D.2.4."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "Ground climate model according to WTA 6.2 (2025).")
};
const char * const GROUND_UNKNOWN = QT_TRANSLATE_NOOP("KorInterfaceData", "Unknown ground interface type");

// Value 0 is the thermal kind and 1 the hygrothermal one. This enumeration has descriptions but no
// table of names.
const char * const FMU_DESCRIPTIONS[] = {
	QT_TRANSLATE_NOOP("KorInterfaceData", "External thermal interface exchanging temperature-related quantities only."),
	QT_TRANSLATE_NOOP("KorInterfaceData", "External hygrothermal interface exchanging temperature, humidity and optional moisture fluxes.")
};
const char * const FMU_UNKNOWN = QT_TRANSLATE_NOOP("KorInterfaceData", "Unknown FMU interface type");

// Indoor models that have WTA moisture-load classes (Interface::climateTypeIndoor_t).
const int INDOOR_WTA_2014 = 3;
// Both numbers are enumeration values and also positions in INDOOR_NAMES, so a change in that
// order must be carried over here. They decide which WTA table is used.
const int INDOOR_WTA_2025 = 4;

} // namespace


QString KorInterfaceData::basicTypeName(int type) {
	// For example, 4 gives "External data source (FMU)" and 5 the unknown text.
	return lookup(BASIC_TYPE_NAMES, type, BASIC_TYPE_UNKNOWN);
}


QString KorInterfaceData::indoorTypeName(int type) {
	return lookup(INDOOR_NAMES, type, INDOOR_UNKNOWN);
}


QString KorInterfaceData::indoorTypeDescription(int type) {
	return lookup(INDOOR_DESCRIPTIONS, type, INDOOR_UNKNOWN);
}


QString KorInterfaceData::indoorWTATypeName(int indoorType, int wtaType) {
	// The model selects the table, then the class selects the entry: (3, 2) gives the 2014 text
	// with "(plus 5%)", (4, 2) the 2025 text without it, and (3, 5) the unknown text.
	if (indoorType == INDOOR_WTA_2014)
		return lookup(WTA2014_NAMES, wtaType, WTA_UNKNOWN_NAME);
	if (indoorType == INDOOR_WTA_2025)
		return lookup(WTA2025_NAMES, wtaType, WTA_UNKNOWN_NAME);
	// A model without WTA classes is no error, so it gives an empty string instead of the unknown
	// text, whatever the class value is.
	return QString();
}


QString KorInterfaceData::indoorWTATypeDescription(int indoorType, int wtaType) {
	// Must branch on the same models as indoorWTATypeName(), so that a class with a name also has
	// its description.
	if (indoorType == INDOOR_WTA_2014)
		return lookup(WTA2014_DESCRIPTIONS, wtaType, WTA_UNKNOWN_DESCRIPTION);
	if (indoorType == INDOOR_WTA_2025)
		return lookup(WTA2025_DESCRIPTIONS, wtaType, WTA_UNKNOWN_DESCRIPTION);
	return QString();
}


QString KorInterfaceData::occupancyTypeName(int type) {
	return lookup(OCCUPANCY_NAMES, type, OCCUPANCY_UNKNOWN_NAME);
}


QString KorInterfaceData::occupancyTypeDescription(int type) {
	// A value of 2 or more, or a negative one, gives the fallback with the full stop.
	return lookup(OCCUPANCY_DESCRIPTIONS, type, OCCUPANCY_UNKNOWN_DESCRIPTION);
}


QString KorInterfaceData::ventilationTypeName(int type) {
	return lookup(VENTILATION_NAMES, type, VENTILATION_UNKNOWN_NAME);
}


QString KorInterfaceData::ventilationTypeDescription(int type) {
	return lookup(VENTILATION_DESCRIPTIONS, type, VENTILATION_UNKNOWN_DESCRIPTION);
}


QString KorInterfaceData::outdoorTypeName(int type) {
	// An out-of-range value gives the same text here and in outdoorTypeDescription(), as both use
	// one fallback.
	return lookup(OUTDOOR_NAMES, type, OUTDOOR_UNKNOWN);
}


QString KorInterfaceData::outdoorTypeDescription(int type) {
	return lookup(OUTDOOR_DESCRIPTIONS, type, OUTDOOR_UNKNOWN);
}


QString KorInterfaceData::groundTypeName(int type) {
	return lookup(GROUND_NAMES, type, GROUND_UNKNOWN);
}


QString KorInterfaceData::groundTypeDescription(int type) {
	// For example, 3 describes the WTA ground model and 4 is already out of range.
	return lookup(GROUND_DESCRIPTIONS, type, GROUND_UNKNOWN);
}


QString KorInterfaceData::fmuInterfaceDescription(int type) {
	return lookup(FMU_DESCRIPTIONS, type, FMU_UNKNOWN);
}
