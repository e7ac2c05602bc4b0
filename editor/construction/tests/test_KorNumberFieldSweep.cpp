#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <QComboBox>
#include <QtGlobal>
#include <QDialog>
#include <QLineEdit>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/PhysicalRange.h>

#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>

#include <ZEK/Exception.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include "Input2DTestFixtures.h"
#include "KorClimateConditionEditDialog.h"
#include "KorInitialConditionEditDialog.h"

namespace {

using KORVINA::ClimateCond;
using KORVINA::PhysicalRange;

/*! The texts tried in a value field of a quantity: its limits (in the field's unit), just beyond
	them, and what is no value. */
std::vector<std::string> sweepTexts(double lowBase, double highBase, const ZEK::Unit & unit) {
	std::vector<std::string> texts = { "nan", "1e308", "5e-324", "-1", "text", "" };
	for (double base : { lowBase, highBase }) {
		if (!std::isfinite(base))
			continue;
		const double step = std::max(1.0, std::fabs(base)) * 1e-6;
		for (double b : { base, base == lowBase ? base - step : base + step }) {
			double shown = b;
			ZEK::UnitList::instance().convert(unit.baseId(), unit.id(), shown);
			char text[64];
			std::snprintf(text, sizeof(text), "%.17g", shown);
			texts.push_back(text);
		}
	}
	return texts;
}

/*! The quantities of climate condition types that have a range: the measured and imposed
	values of the weather; fluxes and sources of either sign, directions and factors have none. */
const std::map<int, PhysicalRange::Quantity> & climateRanges() {
	static const std::map<int, PhysicalRange::Quantity> ranges = {
		{ ClimateCond::CT_Temperature, PhysicalRange::Temperature },
		{ ClimateCond::CT_SkyTemperature, PhysicalRange::Temperature },
		{ ClimateCond::CT_RelativeHumidity, PhysicalRange::RelativeHumidity },
		{ ClimateCond::CT_CloudCoverage, PhysicalRange::CloudCover },
		{ ClimateCond::CT_VaporPressure, PhysicalRange::VaporPressure },
		{ ClimateCond::CT_GasPressure, PhysicalRange::GasPressure },
		{ ClimateCond::CT_WindVelocity, PhysicalRange::WindVelocity },
		{ ClimateCond::CT_SWRadiationImposed, PhysicalRange::ShortWaveRadiation },
		{ ClimateCond::CT_SWRadiationDirect, PhysicalRange::ShortWaveRadiation },
		{ ClimateCond::CT_SWRadiationDiffuse, PhysicalRange::ShortWaveRadiation },
		{ ClimateCond::CT_LWRadiationSkyEmission, PhysicalRange::LongWaveRadiation },
		{ ClimateCond::CT_LWRadiationGroundEmission, PhysicalRange::LongWaveRadiation },
		{ ClimateCond::CT_HeatTransferCoefficient, PhysicalRange::HeatTransferCoefficient },
	};
	return ranges;
}

/*! Runs the dialog's road to its modal loop, fills the fields and presses OK. */
class OkRun {
public:
	OkRun() : m_previous(Panelo::Dialogs::hooks()) {
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString &, const QString & text) { m_boxes << text; };
	}
	~OkRun() { Panelo::Dialogs::hooks() = m_previous; }

	bool run(const std::function<bool()> & road, const std::function<void(QDialog &)> & fill) {
		m_boxes.clear();
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			fill(d);
			d.accept();
			return d.result();
		};
		return road();
	}

	QStringList				m_boxes;
	Panelo::Dialogs::Hooks	m_previous;
};

} // namespace


/*! Every climate condition type (from the type list) in each kind with a value field, with the
	texts generated from the limits of its quantity: what OK takes lies in the quantity's range,
	what OK refuses is named by a box (for a number, the range's own reason). */
TEST(KorNumberFieldSweep, ClimateConditionValuesFollowTheRanges) {
	Input2DTest::EditorObjects editor;
	editor.openProject({ 0.1, 0.2 }, { 1.0 }, { 1.0 }, {}, { "Brick" });
	const struct { ClimateCond::kind_t m_kind; const char * m_field; } kinds[] = {
		{ ClimateCond::CK_Constant, "lineEditConstant" },
		{ ClimateCond::CK_External, "lineEditFMUVarDefault" },
		{ ClimateCond::CK_Sinus, "lineEditMeanValue" },
	};
	OkRun ok;
	int tried = 0, accepted = 0;
	// CI: every type with a range and a seeded share of the others; KORVINA_FULL_SWEEP=1: all
	const bool full = qEnvironmentVariableIntValue("KORVINA_FULL_SWEEP") == 1;
	std::mt19937 random(91);
	for (int type = 0; type < ClimateCond::NUM_CT; ++type) {
		if (!full && climateRanges().count(type) == 0 && random() % 4 != 0)
			continue;
		const ZEK::Unit unit(KORVINA::KeywordList::Unit("ClimateCond::condition_t", type));
		const auto range = climateRanges().find(type);
		const double low = range == climateRanges().end() ? -INFINITY : PhysicalRange::minimum(range->second);
		const double high = range == climateRanges().end() ? INFINITY : PhysicalRange::maximum(range->second);
		for (const auto & kind : kinds) {
			for (const std::string & text : sweepTexts(low, high, unit)) {
				SCOPED_TRACE(std::string(KORVINA::KeywordList::Keyword("ClimateCond::condition_t", type)) + " "
					+ kind.m_field + " '" + text + "'");
				++tried;
				ClimateCond cc;
				cc.m_name = "Probe";
				cc.m_type = static_cast<ClimateCond::condition_t>(type);
				cc.m_kind = kind.m_kind;
				KorClimateConditionEditDialog dialog(nullptr);
				const bool taken = ok.run([&]() { return dialog.edit(cc, -1); }, [&](QDialog & d) {
					d.findChild<QComboBox *>("comboBoxType")->setCurrentIndex(type);
					d.findChild<QComboBox *>("comboBoxKind")->setCurrentIndex(kind.m_kind);
					for (const char * other : { "lineEditConstant", "lineEditFMUVarDefault", "lineEditMeanValue",
						"lineEditPhaseShift" })
					{
						d.findChild<Panelo::ValidatingLineEdit *>(other)->setText("0");
					}
					// a wave that does not move the mean in double precision
					d.findChild<Panelo::ValidatingLineEdit *>("lineEditAmplitude")->setText("1e-300");
					d.findChild<Panelo::ValidatingLineEdit *>("lineEditPeriod")->setText("1");
					d.findChild<Panelo::ValidatingLineEdit *>(kind.m_field)->setText(QString::fromStdString(text));
				});
				bool isNumber = false;
				const double shown = QString::fromStdString(text).toDouble(&isNumber);
				double value = shown;
				ZEK::UnitList::instance().convert(unit.id(), unit.baseId(), value);
				std::string rule = isNumber ? std::string() : std::string("no number");
				if (isNumber && range != climateRanges().end()) {
					rule = PhysicalRange::problem(range->second, value);
					// the wave's lowest and highest values
					for (double extreme : { shown - 1e-300, shown + 1e-300 }) {
						if (kind.m_kind != ClimateCond::CK_Sinus || !rule.empty())
							break;
						ZEK::UnitList::instance().convert(unit.id(), unit.baseId(), extreme);
						rule = PhysicalRange::problem(range->second, extreme);
					}
				}
				else if (isNumber && !std::isfinite(value)) {
					rule = "not finite";
				}
				if (taken) {
					++accepted;
					EXPECT_TRUE(isNumber && std::isfinite(value));
					EXPECT_EQ(rule, "");
					EXPECT_TRUE(ok.m_boxes.isEmpty()) << ok.m_boxes.join("|").toStdString();
				}
				else {
					ASSERT_EQ(ok.m_boxes.size(), 1);
					EXPECT_FALSE(ok.m_boxes[0].trimmed().isEmpty());
					EXPECT_NE(rule, "") << ok.m_boxes[0].toStdString();
					if (isNumber && std::isfinite(value)) {
						EXPECT_TRUE(ok.m_boxes[0].endsWith(QString::fromStdString(rule))) << ok.m_boxes[0].toStdString();
					}
				}
			}
		}
	}
	// the limits themselves are values: some of each type are taken
	EXPECT_GT(accepted, ClimateCond::NUM_CT);
	std::printf("[ sweep ] climate values: %d tried, %d accepted\n", tried, accepted);
}


/*! Every initial condition type (from the type list) with the texts generated from the limits of
	its quantity: temperatures, relative humidity and moisture contents keep to the solver's
	ranges, with the rule in the box; no type takes what is no finite number. */
TEST(KorNumberFieldSweep, InitialConditionValuesFollowTheRanges) {
	using KORVINA::InitialCond;
	Input2DTest::EditorObjects editor;
	editor.openProject({ 0.1, 0.2 }, { 1.0 }, { 1.0 }, {}, { "Brick" });
	const std::map<int, PhysicalRange::Quantity> ranged = {
		{ InitialCond::IT_Temperature, PhysicalRange::Temperature },
		{ InitialCond::IT_RelativeHumidity, PhysicalRange::RelativeHumidity },
		{ InitialCond::IT_MoistureMass, PhysicalRange::MoistureContent },
		{ InitialCond::IT_MoistureContent, PhysicalRange::VolumetricMoistureContent },
	};
	OkRun ok;
	int tried = 0, accepted = 0;
	for (int type = 0; type < InitialCond::NUM_IT; ++type) {
		const ZEK::Unit unit(KORVINA::KeywordList::Unit("InitialCond::condition_t", type));
		const auto range = ranged.find(type);
		const double low = range == ranged.end() ? -INFINITY : PhysicalRange::minimum(range->second);
		const double high = range == ranged.end() ? INFINITY : PhysicalRange::maximum(range->second);
		for (const std::string & text : sweepTexts(low, high, unit)) {
			SCOPED_TRACE(std::string(KORVINA::KeywordList::Keyword("InitialCond::condition_t", type)) + " '" + text + "'");
			++tried;
			InitialCond ic;
			ic.m_name = "Probe";
			KorInitialConditionEditDialog dialog(nullptr);
			const bool taken = ok.run([&]() { return dialog.edit(ic, -1); }, [&](QDialog & d) {
				d.findChild<QComboBox *>("comboBoxType")->setCurrentIndex(type);
				QLineEdit * reference = d.findChild<QLineEdit *>("lineEditReference");
				if (reference != nullptr)
					reference->setText("1");
				d.findChild<Panelo::ValidatingLineEdit *>("lineEditValue")->setText(QString::fromStdString(text));
			});
			bool isNumber = false;
			double value = QString::fromStdString(text).toDouble(&isNumber);
			ZEK::UnitList::instance().convert(unit.id(), unit.baseId(), value);
			std::string rule = isNumber ? std::string() : std::string("no number");
			if (isNumber && range != ranged.end())
				rule = PhysicalRange::problem(range->second, value);
			else if (isNumber && !std::isfinite(value))
				rule = "not finite";
			// what the quantity's range takes must still pass the solver's check of the condition
			if (isNumber && rule.empty()) {
				InitialCond probe;
				probe.m_name = "Probe";
				probe.m_type = static_cast<InitialCond::condition_t>(type);
				probe.m_value = ZEK::Parameter("Value", QString::fromStdString(text).toDouble(), unit);
				try {
					probe.checkParameters();
				}
				catch (ZEK::Exception & ex) {
					rule = std::string("refused: ") + ex.what();
				}
			}
			if (taken) {
				++accepted;
				EXPECT_EQ(rule, "");
				EXPECT_TRUE(ok.m_boxes.isEmpty()) << ok.m_boxes.join("|").toStdString();
			}
			else {
				ASSERT_FALSE(ok.m_boxes.isEmpty());
				EXPECT_NE(rule, "") << ok.m_boxes.join("|").toStdString();
				if (isNumber && std::isfinite(value) && range != ranged.end()) {
					EXPECT_TRUE(ok.m_boxes.back().endsWith(QString::fromStdString(rule))) << ok.m_boxes.back().toStdString();
				}
			}
		}
	}
	EXPECT_GT(accepted, InitialCond::NUM_IT);
	std::printf("[ sweep ] initial values: %d tried, %d accepted\n", tried, accepted);
}
