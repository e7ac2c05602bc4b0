// A stored field condition confirmed with a plain OK is written back byte for byte, for every
// type, also when it holds what its page does not show or references the project does not
// list; one edit changes only what was edited.
#include "test_KorFieldConditionFixture.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <limits>
#include <set>

#include <tinyxml.h>

#include <KORVINA/PhysicalRange.h>
#include <ZEK/Exception.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include <KORVINA/ClimateCond.h>
#include <KorvinaTest/ClimateConditionsOfEveryType.h>
#include <KorvinaTest/RecordXml.h>
#include <ZEK/Conversion.h>

namespace {

using KORVINA::ClimateCond;
using KORVINA::FieldCond;

std::string xmlOf(const FieldCond & fc) {
	return KorvinaTest::recordXml(fc, "FC");
}

std::string ccName(int ccType) {
	return KorvinaTest::climateConditionName(ccType);
}

/*! Empty when the solver takes the record, else its reason: the check of the record's
	parameters, and the set-up rules of the source modules (a sensor of an energy source needs
	both limits, ground-water flow and volume absorption need a flow direction). */
std::string solverProblem(const FieldCond & fc) {
	try {
		fc.checkParameters();
	}
	catch (ZEK::Exception & ex) {
		return ex.messageStack().front().m_message;
	}
	if (fc.m_type == FieldCond::FT_EnergySource && !fc.m_sensorOutputReference.empty()
		&& (!fc.paraSet(FieldCond::FP_LimitT) || !fc.paraSet(FieldCond::FP_LimitDeltaT)))
		return "a limit of the sensor is missing";
	if ((fc.m_type == FieldCond::FT_GroundWaterFlow || fc.m_type == FieldCond::FT_VolumeAbsorption)
		&& fc.m_intPara[FieldCond::FI_FlowDirection].name.empty())
		return "the flow direction is missing";
	return std::string();
}

/*! One stored form of a parameter to try: unset (unit null) or a value in a unit. */
struct Probe {
	double			value;
	std::string		unit;
	bool			unset;
	bool operator<(const Probe & o) const {
		if (unset != o.unset)
			return unset;
		if (unit != o.unit)
			return unit < o.unit;
		return std::signbit(value) != std::signbit(o.value) ? std::signbit(value) : value < o.value;
	}
};

/*! The stored forms of a parameter in unit the sweep tries: unset; every limit of the range
	rules of its kind of unit, exactly and one step past, in the base unit and in unit; -0, -1
	and the largest number; a dimensionless one in each of its spellings. */
std::set<Probe> probesFor(const std::string & unit) {
	const ZEK::Unit u(unit);
	std::set<Probe> probes = { { 0, std::string(), true }, { -0.0, unit, false }, { -1, unit, false },
							   { std::numeric_limits<double>::max(), unit, false } };
	const double inf = std::numeric_limits<double>::infinity();
	for (int q = 0; q < KORVINA::PhysicalRange::NUM_Quantity; ++q) {
		const auto quantity = static_cast<KORVINA::PhysicalRange::Quantity>(q);
		const ZEK::Unit base(KORVINA::PhysicalRange::baseUnit(quantity));
		if (base.baseId() != u.baseId())
			continue;
		for (double limit : { KORVINA::PhysicalRange::minimum(quantity), KORVINA::PhysicalRange::maximum(quantity) }) {
			double shown = limit;
			ZEK::UnitList::instance().convert(base.id(), u.id(), shown);
			for (double v : { limit, std::nextafter(limit, -inf), std::nextafter(limit, inf) })
				probes.insert({ v, base.name(), false });
			for (double v : { shown, std::nextafter(shown, -inf), std::nextafter(shown, inf) })
				probes.insert({ v, unit, false });
		}
	}
	if (u.baseId() == ZEK::Unit("---").baseId() || u.baseId() == ZEK::Unit("-").baseId())
		for (const char * spelling : { "-", "---", "%" })
			probes.insert({ 0.5, spelling, false });
	return probes;
}

class KorFieldConditionPlainOkTest : public KorFieldConditionTest {
protected:
	void SetUp() override {
		KorFieldConditionTest::SetUp();
		const std::vector<ClimateCond> every = KorvinaTest::climateConditionsOfEveryType();
		std::vector<ClimateCond> & conditions = project().m_conditions.m_climateConditions;
		conditions.insert(conditions.end(), every.begin(), every.end());
	}

	/*! A record of the type holding every parameter, flag, integer parameter and reference; the
		sensor output and the other interface are ones the project lists or, with gone, ones it
		does not. */
	static FieldCond fullRecord(FieldCond::condition_t type, bool gone) {
		FieldCond fc = record(type, "A");
		const struct { FieldCond::para_t p; double value; const char * unit; } paras[] = {
			{ FieldCond::FP_LeftEmissionCoefficient, 0.91, "---" }, { FieldCond::FP_RightEmissionCoefficient, 0.92, "---" },
			{ FieldCond::FP_TopEmissionCoefficient, 0.93, "---" }, { FieldCond::FP_BottomEmissionCoefficient, 0.94, "---" },
			{ FieldCond::FP_BackEmissionCoefficient, 0.95, "---" }, { FieldCond::FP_FrontEmissionCoefficient, 0.96, "---" },
			{ FieldCond::FP_AirPressure, 101325, "Pa" }, { FieldCond::FP_MaxWaterContent, 0.3, "m3/m3" },
			{ FieldCond::FP_MinWaterContent, 0.01, "m3/m3" }, { FieldCond::FP_GasConvectionGastype, 1, "-" },
			{ FieldCond::FP_GasConvectionProportion, 20, "%" }, { FieldCond::FP_GasConvectionInclination, 45, "Deg" },
			{ FieldCond::FP_ConvectiveSourcekCL, 0.5, "m3/m2hPa" }, { FieldCond::FP_ConvectiveSourceHeight, 10, "m" },
			{ FieldCond::FP_ConvectiveSourcePressure, 5, "Pa" }, { FieldCond::FP_LimitT, 25, "C" },
			{ FieldCond::FP_LimitDeltaT, 2, "K" }, { FieldCond::FP_RainFraction, 0.02, "---" },
			{ FieldCond::FP_HeatTransferCoefficient, 150, "W/K" }, { FieldCond::FP_Damping, 0.5, "---" },
			{ FieldCond::FP_PhysicalHeight, 1.5, "m" }, { FieldCond::FP_Reflection, 0.1, "---" },
			{ FieldCond::FP_Extinction, 10, "1/m" }, { FieldCond::FP_Extinction2, 20, "1/m" },
			{ FieldCond::FP_Extinction2Weight, 0.25, "---" }
		};
		for (const auto & p : paras)
			setPara(fc, p.p, p.value, p.unit);
		for (int f = 0; f < FieldCond::NUM_FF; ++f)
			setFlag(fc, static_cast<FieldCond::flag_t>(f), true);
		setFlowDirection(fc, 0);
		fc.m_intPara[FieldCond::FI_HeatingCooling].set("HeatingCooling", 1);
		for (int t = 0; t < ClimateCond::NUM_CT; ++t)
			fc.m_ccReferences[t] = ccName(t);
		fc.m_additionalCCReferences[FieldCond::AC_AmbientTemperature] = ccName(ClimateCond::CT_Temperature);
		fc.m_sensorOutputReference = gone ? "GoneOutput" : "SurfaceTemperatureInside";
		fc.m_otherInterfaceReference = gone ? "GoneInterface" : "RainA";
		fc.m_scheduleName = "Night";
		return fc;
	}

	/*! Edits the record stored at index 1 (the second field condition). */
	bool editStored(const FieldCond & stored, FieldCond & result, const std::function<void()> & inside) {
		project().m_conditions.m_fieldConditions[1] = stored;
		result = stored;
		return run(result, 1, [&] {
			if (inside)
				inside();
			EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
		});
	}
};

} // namespace


TEST_F(KorFieldConditionPlainOkTest, EveryTypeIsWrittenBackAsStored) {
	for (bool gone : { false, true }) {
		for (int type = 0; type < FieldCond::NUM_FT; ++type) {
			SCOPED_TRACE(std::string(keyword("FieldCond::condition_t", type)) + (gone ? " gone" : ""));
			const FieldCond stored = fullRecord(static_cast<FieldCond::condition_t>(type), gone);
			FieldCond result;
			if (gone && (type == FieldCond::FT_RainSource || type == FieldCond::FT_EnergySource)) {
				// an interface or a sensor output the project does not list is shown as it is, and
				// OK says so (the solver refuses either)
				const bool rain = type == FieldCond::FT_RainSource;
				project().m_conditions.m_fieldConditions[1] = stored;
				result = stored;
				EXPECT_FALSE(run(result, 1, [&] {
					EXPECT_EQ(combo(rain ? "comboBoxRainSourceInterface" : "comboBoxEneSourceSensorTemperature")->currentText(),
							  QString(rain ? "GoneInterface" : "GoneOutput"));
					EXPECT_FALSE(pressOk());
					EXPECT_EQ(m_boxes, QStringList({ rain ? "Input error: Interface for rain is missing or invalid."
						: "Input error: Temperature sensor output is missing or invalid." }));
				}));
			}
			else {
				EXPECT_TRUE(editStored(stored, result, nullptr));
			}
			EXPECT_EQ(xmlOf(result), xmlOf(stored));
		}
	}
}


TEST_F(KorFieldConditionPlainOkTest, OneEditChangesOnlyWhatWasEdited) {
	const struct {
		FieldCond::condition_t	type;
		const char *			edit;
		const char *			text;
		FieldCond::para_t		para;
		double					value;
		const char *			unit;
	} cases[] = {
		{ FieldCond::FT_HeatExchanger, "lineEditHeatExchangerTransferCoefficient", "175", FieldCond::FP_HeatTransferCoefficient, 175, "W/K" },
		{ FieldCond::FT_WaterConvection, "lineEditWaterConvectionDampingFactor", "0.75", FieldCond::FP_Damping, 0.75, "---" },
		{ FieldCond::FT_ConvectiveSource, "lineEdit_WTAConvectionBuildingHeight", "12", FieldCond::FP_ConvectiveSourceHeight, 12, "m" }
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.edit);
		const FieldCond stored = fullRecord(c.type, false);
		FieldCond expected = stored;
		setPara(expected, c.para, c.value, c.unit);
		FieldCond result;
		EXPECT_TRUE(editStored(stored, result, [&] { type(c.edit, c.text); }));
		EXPECT_EQ(xmlOf(result), xmlOf(expected));
	}

	// a limit set back to its default is left out, a source limit switched off drops the sensor
	{
		const FieldCond stored = fullRecord(FieldCond::FT_WaterSource, false);
		FieldCond expected = stored;
		expected.m_para[FieldCond::FP_MinWaterContent] = ZEK::Parameter();
		FieldCond result;
		EXPECT_TRUE(editStored(stored, result, [&] {
			child<QCheckBox>("checkBoxMoistureSourceDefaultMinimum")->click();
		}));
		EXPECT_EQ(xmlOf(result), xmlOf(expected));
	}
	{
		const FieldCond stored = fullRecord(FieldCond::FT_EnergySource, false);
		FieldCond expected = stored;
		expected.m_sensorOutputReference.clear();
		expected.m_para[FieldCond::FP_LimitT] = ZEK::Parameter();
		expected.m_para[FieldCond::FP_LimitDeltaT] = ZEK::Parameter();
		FieldCond result;
		EXPECT_TRUE(editStored(stored, result, [&] { combo("comboBoxEneSourceSensorTemperature")->setCurrentIndex(0); }));
		EXPECT_EQ(xmlOf(result), xmlOf(expected));
	}
}


TEST_F(KorFieldConditionPlainOkTest, AxisPageOfARecordWithoutFlowDirectionAddsNoneUnlessChanged) {
	// the axis pages show an unset direction as the x axis, which is what the solver takes for it
	const struct { FieldCond::condition_t type; const char * yButton; } pages[] = {
		{ FieldCond::FT_ConvectiveSource, "radioButton_WTAConvYDirection" },
		{ FieldCond::FT_RainSource, "radioButton_RainSourceYDirection" },
	};
	for (const auto & page : pages) {
		SCOPED_TRACE(keyword("FieldCond::condition_t", page.type));
		FieldCond stored = fullRecord(page.type, false);
		stored.m_intPara[FieldCond::FI_FlowDirection] = ZEK::IntParameter();
		FieldCond result;
		EXPECT_TRUE(editStored(stored, result, nullptr));
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
		// another axis chosen is stored
		EXPECT_TRUE(editStored(stored, result, [&] {
			m_dlg.findChild<QRadioButton *>(page.yButton)->setChecked(true);
		}));
		EXPECT_EQ(result.m_intPara[FieldCond::FI_FlowDirection].name, "FlowDirection");
		EXPECT_EQ(result.m_intPara[FieldCond::FI_FlowDirection].value, 2);
	}
}


TEST_F(KorFieldConditionPlainOkTest, FlowDirectionTheSolverRefusesIsShownAsStoredAndRefused) {
	// unset on the list pages (the solver needs one there) or outside 0..5 on any page: no item
	// or axis is chosen, OK names the field and the record stays as stored
	const int UNSET = 100;
	const struct { FieldCond::condition_t type; int stored; } cases[] = {
		{ FieldCond::FT_GroundWaterFlow, UNSET }, { FieldCond::FT_GroundWaterFlow, 6 },
		{ FieldCond::FT_GroundWaterFlow, -1 }, { FieldCond::FT_VolumeAbsorption, UNSET },
		{ FieldCond::FT_VolumeAbsorption, 7 }, { FieldCond::FT_ConvectiveSource, 6 },
		{ FieldCond::FT_ConvectiveSource, 7 }, { FieldCond::FT_ConvectiveSource, -1 },
		{ FieldCond::FT_RainSource, 7 }, { FieldCond::FT_RainSource, -1 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(keyword("FieldCond::condition_t", c.type) + " " + std::to_string(c.stored));
		FieldCond stored = fullRecord(c.type, false);
		if (c.stored == UNSET)
			stored.m_intPara[FieldCond::FI_FlowDirection] = ZEK::IntParameter();
		else
			setFlowDirection(stored, c.stored);
		project().m_conditions.m_fieldConditions[1] = stored;
		FieldCond result = stored;
		EXPECT_FALSE(run(result, 1, [&] {
			QComboBox * list = c.type == FieldCond::FT_GroundWaterFlow ? combo("comboBoxGroundWaterFlowDirections")
				: c.type == FieldCond::FT_VolumeAbsorption ? combo("comboBoxVolumeAbsorptionFlowDirections") : nullptr;
			if (list != nullptr) {
				EXPECT_EQ(list->currentIndex(), -1);
			}
			else {
				const char * prefix = c.type == FieldCond::FT_ConvectiveSource ? "radioButton_WTAConv" : "radioButton_RainSource";
				for (const char * axis : { "XDirection", "YDirection", "ZDirection" })
					EXPECT_FALSE(child<QRadioButton>((std::string(prefix) + axis).c_str())->isChecked()) << axis;
			}
			EXPECT_FALSE(pressOk());
			EXPECT_EQ(m_boxes, QStringList({ "Input error: Flow direction is missing or invalid." }));
		}));
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
	}

	// a direction chosen then is stored
	FieldCond stored = fullRecord(FieldCond::FT_GroundWaterFlow, false);
	setFlowDirection(stored, 7);
	FieldCond result;
	EXPECT_TRUE(editStored(stored, result, [&] { combo("comboBoxGroundWaterFlowDirections")->setCurrentIndex(3); }));
	EXPECT_EQ(result.m_intPara[FieldCond::FI_FlowDirection].value, 3);
}


TEST_F(KorFieldConditionPlainOkTest, StoredValueJustPastALimitIsRefusedAsStored) {
	// a value one step past a limit may show as the limit; left as it was, OK judges it as stored
	const struct {
		FieldCond::condition_t type; FieldCond::para_t para; double value; const char * unit; const char * box;
	} cases[] = {
		{ FieldCond::FT_ConvectiveSource, FieldCond::FP_ConvectiveSourcekCL, 100.00000000000001, "m3/m2hPa",
		  "Input error: Invalid value for permeability." },
		{ FieldCond::FT_ConvectiveSource, FieldCond::FP_ConvectiveSourcekCL, 0.02777777777777778, "m3/m2sPa",
		  "Input error: Invalid value for permeability." },
		{ FieldCond::FT_ConvectiveSource, FieldCond::FP_ConvectiveSourceHeight, 1000.0000000000001, "m",
		  "Input error: Invalid value for building height." },
		{ FieldCond::FT_ConvectiveSource, FieldCond::FP_ConvectiveSourcePressure, 10000.000000000002, "Pa",
		  "Input error: Invalid value for additional pressure." },
		{ FieldCond::FT_EnergySource, FieldCond::FP_LimitT, -273.15000000000003, "C",
		  "Input error: Temperature limit value is invalid." },
		{ FieldCond::FT_ConvectiveSource, FieldCond::FP_ConvectiveSourcekCL, 100, "m3/m2hPa", nullptr },
		{ FieldCond::FT_ConvectiveSource, FieldCond::FP_ConvectiveSourceHeight, 1000, "m", nullptr },
		{ FieldCond::FT_EnergySource, FieldCond::FP_LimitT, -273.15, "C", nullptr },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(keyword("FieldCond::para_t", c.para) + " " + ZEK::roundTripText(c.value) + " " + c.unit);
		FieldCond stored = fullRecord(c.type, false);
		setPara(stored, c.para, c.value, c.unit);
		project().m_conditions.m_fieldConditions[1] = stored;
		FieldCond result = stored;
		const bool accepted = run(result, 1, [&] {
			EXPECT_EQ(pressOk(), c.box == nullptr);
			EXPECT_EQ(boxHeads(), c.box == nullptr ? QStringList() : QStringList({ c.box }));
		});
		EXPECT_EQ(accepted, c.box == nullptr);
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
	}
}


TEST_F(KorFieldConditionPlainOkTest, PlainOkJudgesEveryStoredParameterAsTheSolverDoes) {
	// every kind and every parameter, stored at and one step past each limit, unset, in other
	// units: plain OK takes exactly what the solver takes and then writes the record back as it
	// was; what it refuses it names in one box and leaves the record as stored
	const std::string intKeywords[FieldCond::NUM_FI] = { keyword("FieldCond::intpara_t", FieldCond::FI_FlowDirection),
		keyword("FieldCond::intpara_t", FieldCond::FI_HeatingCooling) };
	for (int type = 0; type < FieldCond::NUM_FT; ++type) {
		const FieldCond valid = fullRecord(static_cast<FieldCond::condition_t>(type), false);
		ASSERT_EQ(solverProblem(valid), "") << type;
		std::vector<std::pair<std::string, FieldCond>> records;
		for (int p = 0; p < FieldCond::NUM_FP; ++p) {
			const std::string name = keyword("FieldCond::para_t", p);
			std::vector<std::pair<std::string, FieldCond>> ofPara;
			bool solverCares = false;
			for (const Probe & probe : probesFor(KORVINA::KeywordList::Unit("FieldCond::para_t", p))) {
				FieldCond stored = valid;
				stored.m_para[p] = probe.unset ? ZEK::Parameter()
					: ZEK::Parameter(name, probe.value, ZEK::Unit(probe.unit));
				solverCares = solverCares || !solverProblem(stored).empty();
				ofPara.push_back({ name + " " + (probe.unset ? std::string("unset")
					: ZEK::roundTripText(probe.value) + " " + probe.unit), stored });
			}
			// a parameter the solver ignores for this kind: its unset and negative form suffice
			if (!solverCares)
				ofPara.resize(3);
			records.insert(records.end(), ofPara.begin(), ofPara.end());
		}
		for (int i = 0; i < FieldCond::NUM_FI; ++i) {
			for (int value : { -1, 0, 2, 5, 6, 7, 100 }) {
				FieldCond stored = valid;
				if (value == 100)
					stored.m_intPara[i] = ZEK::IntParameter();
				else
					stored.m_intPara[i].set(intKeywords[i], value);
				records.push_back({ intKeywords[i] + " " + std::to_string(value), stored });
			}
		}
		for (const auto & r : records) {
			const FieldCond & stored = r.second;
			const std::string problem = solverProblem(stored);
			SCOPED_TRACE(keyword("FieldCond::condition_t", type) + ": " + r.first + " (solver: "
						 + (problem.empty() ? std::string("takes it") : problem) + ")");
			project().m_conditions.m_fieldConditions[1] = stored;
			FieldCond result = stored;
			const bool accepted = run(result, 1, [&] { pressOk(); });
			EXPECT_EQ(accepted, problem.empty()) << m_boxes.join('|').toStdString();
			if (!accepted) {
				EXPECT_EQ(m_boxes.size(), 1) << m_boxes.join('|').toStdString();
			}
			EXPECT_EQ(xmlOf(result), xmlOf(stored));
		}
	}
}


TEST_F(KorFieldConditionPlainOkTest, MissingNeededValueShowsEmptyAndIsRefusedByName) {
	// a made-up value written in place of a missing one hid the fault the solver reports
	const struct {
		FieldCond::condition_t type; FieldCond::para_t para; const char * edit; const char * head;
	} cases[] = {
		{ FieldCond::FT_ConvectiveSource, FieldCond::FP_ConvectiveSourcekCL, "lineEdit_WTAConvectionKCL",
		  "Invalid value for permeability." },
		{ FieldCond::FT_ConvectiveSource, FieldCond::FP_ConvectiveSourceHeight, "lineEdit_WTAConvectionBuildingHeight",
		  "Invalid value for building height." },
		{ FieldCond::FT_RainSource, FieldCond::FP_RainFraction, "lineEditRainSourceFraction", "Invalid value for fraction." },
		{ FieldCond::FT_HeatExchanger, FieldCond::FP_HeatTransferCoefficient, "lineEditHeatExchangerTransferCoefficient",
		  "Invalid value for transfer coefficient." },
		{ FieldCond::FT_WaterConvection, FieldCond::FP_Damping, "lineEditWaterConvectionDampingFactor",
		  "Invalid value for damping factor." },
		{ FieldCond::FT_WaterConvection, FieldCond::FP_PhysicalHeight, "lineEditWaterConvectionPhysicalHeight",
		  "Invalid value for physical height." },
		{ FieldCond::FT_VolumeAbsorption, FieldCond::FP_Reflection, "lineEditVolumeAbsorptionSurfaceReflection",
		  "Invalid value for reflection coefficient." },
		{ FieldCond::FT_VolumeAbsorption, FieldCond::FP_Extinction, "lineEditVolumeAbsorptionExtinction",
		  "Invalid value for extinction." },
		{ FieldCond::FT_LongWaveRadiation, FieldCond::FP_TopEmissionCoefficient, "lineEdit_TopEmissionCoefficient",
		  "Invalid emission coefficient top." },
		{ FieldCond::FT_EnergySource, FieldCond::FP_LimitT, "lineEditEnergySourceLimitT", "Temperature limit value is invalid." },
		{ FieldCond::FT_EnergySource, FieldCond::FP_LimitDeltaT, "lineEditEnergySourceLimitDeltaT", "Delta T is invalid." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.edit);
		FieldCond stored = fullRecord(c.type, false);
		stored.m_para[c.para] = ZEK::Parameter();
		project().m_conditions.m_fieldConditions[1] = stored;
		FieldCond result = stored;
		EXPECT_FALSE(run(result, 1, [&] {
			EXPECT_EQ(edit(c.edit)->text(), QString());
			EXPECT_FALSE(pressOk());
			EXPECT_EQ(m_boxes, QStringList(QString("Input error: %1\nA value is required.").arg(c.head)));
		}));
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
		// a value typed in is stored
		EXPECT_TRUE(editStored(stored, result, [&] { type(c.edit, "0.5"); }));
		EXPECT_EQ(result.m_para[c.para].name, keyword("FieldCond::para_t", c.para));
		EXPECT_EQ(result.m_para[c.para].get_value(result.m_para[c.para].IO_unit), 0.5);
	}
}


TEST_F(KorFieldConditionPlainOkTest, TypedValueIsJudgedAndStoredAsTyped) {
	// a value typed over a stored one that showed alike was judged, or dropped, as the stored one
	const struct {
		FieldCond::condition_t type; FieldCond::para_t para; double stored; const char * unit;
		const char * edit; const char * typed; const char * box;
	} cases[] = {
		{ FieldCond::FT_ConvectiveSource, FieldCond::FP_ConvectiveSourcekCL, 100.00000000000001, "m3/m2hPa",
		  "lineEdit_WTAConvectionKCL", "100", nullptr },
		{ FieldCond::FT_EnergySource, FieldCond::FP_LimitT, -273.15000000000003, "C",
		  "lineEditEnergySourceLimitT", "-273.15", nullptr },
		{ FieldCond::FT_ConvectiveSource, FieldCond::FP_ConvectiveSourceHeight, 10, "m",
		  "lineEdit_WTAConvectionBuildingHeight", "10.000000000001", nullptr },
		{ FieldCond::FT_HeatExchanger, FieldCond::FP_HeatTransferCoefficient, 150, "W/K",
		  "lineEditHeatExchangerTransferCoefficient", "0", nullptr },
		{ FieldCond::FT_WaterConvection, FieldCond::FP_PhysicalHeight, 1, "m",
		  "lineEditWaterConvectionPhysicalHeight", "1.7976931348623157e308", nullptr },
		{ FieldCond::FT_EnergySource, FieldCond::FP_LimitDeltaT, 2, "K", "lineEditEnergySourceLimitDeltaT", "0",
		  "Input error: Delta T is invalid.\n'0': A value above 0 and up to 473.15 K is required." },
		{ FieldCond::FT_WaterConvection, FieldCond::FP_PhysicalHeight, 1, "m", "lineEditWaterConvectionPhysicalHeight",
		  "-1", "Input error: Invalid value for physical height.\n'-1': A numeric value of 0 or more is required." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
		FieldCond stored = fullRecord(c.type, false);
		setPara(stored, c.para, c.stored, c.unit);
		project().m_conditions.m_fieldConditions[1] = stored;
		FieldCond result = stored;
		const bool accepted = run(result, 1, [&] {
			type(c.edit, c.typed);
			pressOk();
		});
		EXPECT_EQ(accepted, c.box == nullptr);
		if (c.box != nullptr) {
			EXPECT_EQ(m_boxes, QStringList(c.box));
			continue;
		}
		FieldCond expected = stored;
		setPara(expected, c.para, QString(c.typed).toDouble(), c.unit);
		EXPECT_EQ(xmlOf(result), xmlOf(expected));
	}
}


TEST_F(KorFieldConditionPlainOkTest, AValueTypedAgainAsShownIsTakenAsTyped) {
	// a stored value the solver refuses for its unit (the other spelling of "---") shows as its
	// number; the user who types that number again gets it stored as typed, in the field's unit,
	// not the stored parameter again
	const struct { FieldCond::condition_t type; FieldCond::para_t para; double value; const char * edit; } cases[] = {
		{ FieldCond::FT_WaterConvection, FieldCond::FP_Damping, 0.5, "lineEditWaterConvectionDampingFactor" },
		{ FieldCond::FT_VolumeAbsorption, FieldCond::FP_Reflection, 0.1, "lineEditVolumeAbsorptionSurfaceReflection" },
		{ FieldCond::FT_RainSource, FieldCond::FP_RainFraction, 0.02, "lineEditRainSourceFraction" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.edit);
		FieldCond stored = fullRecord(c.type, false);
		setPara(stored, c.para, c.value, "-");
		project().m_conditions.m_fieldConditions[1] = stored;
		FieldCond result = stored;
		bool firstOk = true;
		const bool accepted = run(result, 1, [&] {
			firstOk = pressOk();
			QLineEdit * e = child<QLineEdit>(c.edit);
			const QString shown = e->text();
			e->selectAll();
			QTest::keyClicks(e, shown);
			pressOk();
		});
		EXPECT_FALSE(firstOk);
		ASSERT_TRUE(accepted) << m_boxes.join("\n").toStdString();
		FieldCond expected = stored;
		setPara(expected, c.para, c.value, "---");
		EXPECT_EQ(xmlOf(result), xmlOf(expected));
	}
}


TEST_F(KorFieldConditionPlainOkTest, AStoredValueShowsWithTheDigitsItWasStoredWith) {
	// a stored value converted into the field's unit shows as the number that gives it back, not
	// with the conversion's last digits; one that needs all its digits keeps them
	const struct {
		FieldCond::condition_t type; FieldCond::para_t para; double stored; const char * unit;
		const char * edit; const char * shown;
	} cases[] = {
		{ FieldCond::FT_EnergySource, FieldCond::FP_LimitT, 19.7, "C", "lineEditEnergySourceLimitT", "19.7" },
		{ FieldCond::FT_EnergySource, FieldCond::FP_LimitT, 20.1, "C", "lineEditEnergySourceLimitT", "20.1" },
		{ FieldCond::FT_EnergySource, FieldCond::FP_LimitT, 293.25, "K", "lineEditEnergySourceLimitT", "20.1" },
		// (in the field's unit the stored value is 12.345678000000001 m: 12.345678 m would be another)
		{ FieldCond::FT_WaterConvection, FieldCond::FP_PhysicalHeight, 1234.5678, "cm",
		  "lineEditWaterConvectionPhysicalHeight", "12.345678000000001" },
		{ FieldCond::FT_WaterConvection, FieldCond::FP_PhysicalHeight, 0.30000000000000004, "m",
		  "lineEditWaterConvectionPhysicalHeight", "0.30000000000000004" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(std::string(c.edit) + " " + ZEK::roundTripText(c.stored) + " " + c.unit);
		FieldCond stored = fullRecord(c.type, false);
		setPara(stored, c.para, c.stored, c.unit);
		project().m_conditions.m_fieldConditions[1] = stored;
		FieldCond result = stored;
		QString shown;
		const bool accepted = run(result, 1, [&] {
			shown = edit(c.edit)->text();
			pressOk();
		});
		EXPECT_EQ(shown, QString(c.shown));
		EXPECT_TRUE(accepted) << m_boxes.join("\n").toStdString();
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
	}
}


TEST_F(KorFieldConditionPlainOkTest, ADuplicateIsTakenAsTheStoredRecordItCopies) {
	// a copy of a stored record (not in the project's list yet) keeps what the record holds: flags
	// it does not set stay unset, a value or direction it lacks is not given the new record's one
	FieldCond sparse = record(FieldCond::FT_WaterConvection, "A");
	setPara(sparse, FieldCond::FP_Damping, 0.5, "---");
	FieldCond lacking = fullRecord(FieldCond::FT_GroundWaterFlow, false);
	lacking.m_intPara[FieldCond::FI_FlowDirection] = ZEK::IntParameter();
	const struct { const char * name; FieldCond stored; bool accepted; const char * box; } cases[] = {
		{ "every type's full record", FieldCond(), true, nullptr },
		{ "no flags, no physical height", sparse, false, "Input error: Invalid value for physical height." },
		{ "no flow direction", lacking, false, "Input error: Flow direction is missing or invalid." },
	};
	for (const auto & c : cases) {
		std::vector<FieldCond> stored;
		if (c.stored.m_type == FieldCond::NUM_FT) {
			for (int type = 0; type < FieldCond::NUM_FT; ++type)
				stored.push_back(fullRecord(static_cast<FieldCond::condition_t>(type), false));
		}
		else {
			stored.push_back(c.stored);
			for (int f = 0; f < FieldCond::NUM_FF; ++f)
				stored.back().m_flag[f] = ZEK::Flag();
		}
		for (const FieldCond & s : stored) {
			SCOPED_TRACE(std::string(c.name) + " " + keyword("FieldCond::condition_t", s.m_type));
			project().m_conditions.m_fieldConditions[1] = s;
			FieldCond copy = s;
			copy.m_name = "A2";
			FieldCond result = copy;
			m_onEdit = [&](QDialog &) {
				EXPECT_EQ(pressOk(), c.accepted);
				EXPECT_EQ(boxHeads().join('|').toStdString(), c.box == nullptr ? "" : c.box);
			};
			m_dlg.edit(result, -1, true);
			EXPECT_EQ(xmlOf(result), xmlOf(copy));
		}
	}
}
