// A stored field condition confirmed with a plain OK is written back byte for byte, for every
// type, also when it holds what its page does not show or references the project does not
// list; one edit changes only what was edited.
#include "test_KorFieldConditionFixture.h"

#include <QCheckBox>
#include <QRadioButton>

#include <tinyxml.h>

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
			if (gone && type == FieldCond::FT_RainSource) {
				// an interface the project does not list is shown as it is, and OK says so
				project().m_conditions.m_fieldConditions[1] = stored;
				result = stored;
				EXPECT_FALSE(run(result, 1, [&] {
					EXPECT_EQ(combo("comboBoxRainSourceInterface")->currentText(), QString("GoneInterface"));
					EXPECT_FALSE(pressOk());
					EXPECT_EQ(m_boxes, QStringList({ "Input error: Interface for rain is missing or invalid." }));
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
