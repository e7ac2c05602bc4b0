#ifndef test_KorFieldConditionFixtureH
#define test_KorFieldConditionFixtureH

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QStackedWidget>
#include <QUndoStack>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <KORVINA/Schedule.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorCCSelectorWidget.h"
#include "KorFieldConditionEditDialog.h"
#include "KorProjectHandler.h"
#include "KorScheduleEditDialog.h"
#include "KorSettings.h"

/*! The example wall project with additions for the field-condition editor:
	- outputs: the example's "SurfaceTemperatureInside", "MeanTemperatureInsulation" and
	  "TemperatureProfile" (quantity Temperature) after two heat-flux outputs, plus "LowerCase"
	  (quantity "temperature");
	- schedules "Night" and "Day";
	- interfaces after the example's "Outside"/"Inside" (detailed, heat conduction only):
	  "NoRain" (outdoor, no standard rain), "Ground" (ground contact with the rain flag on),
	  "RainA" (outdoor with standard rain), "DetailedRain" (detailed, names the wind-driven-rain
	  condition "Rain" through the second of its references);
	- field conditions "Heater" and "A".
	Modal runs go through m_onEdit (this dialog) and m_onSchedule (the schedule editor). */
class KorFieldConditionTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_settings->setDefaults();
		namespace fs = std::filesystem;
		const fs::path file = fs::path(m_dir.str()) / "Wall1D.k6p";
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
		m_handler.loadProject(nullptr, QString::fromStdString(file.string()), true);
		ASSERT_TRUE(m_handler.isValid());
		KORVINA::Project & p = project();

		KORVINA::OutputFile lower;
		lower.m_name = "LowerCase";
		lower.m_quantity = "temperature";
		p.m_outputs.m_outputFiles.push_back(lower);

		for (const char * name : { "Night", "Day" }) {
			KORVINA::Schedule s;
			s.m_name = name;
			s.m_intervals.resize(1);
			s.m_intervals[0].m_para[KORVINA::Interval::IP_DURATION] = ZEK::Parameter("Duration", 30, "d");
			p.m_conditions.m_schedules.push_back(s);
		}

		KORVINA::BoundaryCond rain;
		rain.m_name = "Rain";
		rain.m_type = KORVINA::BoundaryCond::BT_WindDrivenRain;
		rain.m_kind = KORVINA::BoundaryCond::BK_StandardRainModel;
		p.m_conditions.m_boundaryConditions.push_back(rain);

		addInterface("NoRain", KORVINA::Interface::IT_EngineeringOutdoor, false, {});
		addInterface("Ground", KORVINA::Interface::IT_GroundContact, true, {});
		addInterface("RainA", KORVINA::Interface::IT_EngineeringOutdoor, true, {});
		addInterface("DetailedRain", KORVINA::Interface::IT_Detailed, false, { "OutsideHeat", "Rain" });

		for (const char * name : { "Heater", "A" }) {
			KORVINA::FieldCond fc;
			fc.m_name = name;
			fc.m_type = KORVINA::FieldCond::FT_EnergySource;
			fc.m_ccReferences[KORVINA::ClimateCond::CT_EnergySource] = "10 J/m3s";
			p.m_conditions.m_fieldConditions.push_back(fc);
		}

		Panelo::Dialogs::hooks().exec = [this](QDialog & d) {
			d.setResult(QDialog::Rejected);
			const std::function<void(QDialog &)> & answer =
				(dynamic_cast<KorScheduleEditDialog *>(&d) != nullptr) ? m_onSchedule : m_onEdit;
			if (!answer) {
				ADD_FAILURE() << "unexpected dialog " << d.metaObject()->className();
				return static_cast<int>(QDialog::Rejected);
			}
			answer(d);
			return d.result();
		};
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + ": " + text;
		};
	}

	void TearDown() override {
		Panelo::Dialogs::restoreDefaults();
	}

	void addInterface(const char * name, KORVINA::Interface::type_t type, bool standardRain,
					  const std::vector<std::string> & bcs)
	{
		KORVINA::Interface iface;
		iface.m_name = name;
		iface.m_type = type;
		if (standardRain)
			iface.m_flag[KORVINA::Interface::IF_UseStandardRain].set("UseStandardRain", true);
		iface.m_bcReferences = bcs;
		project().m_conditions.m_interfaces.push_back(std::move(iface));
	}

	KORVINA::Project & project() { return m_handler.project(); }

	template <typename T>
	T * child(const char * name) {
		T * w = m_dlg.findChild<T *>(name);
		EXPECT_NE(w, nullptr) << name;
		return w;
	}
	QComboBox * combo(const char * name) { return child<QComboBox>(name); }
	Panelo::ValidatingLineEdit * edit(const char * name) { return child<Panelo::ValidatingLineEdit>(name); }
	KorCCSelectorWidget * selector(const char * name) { return child<KorCCSelectorWidget>(name); }
	int currentPage() { return child<QStackedWidget>("stackedWidget")->currentIndex(); }

	/*! Types into a line edit as the user would. */
	void type(const char * name, const QString & text) {
		QLineEdit * e = child<QLineEdit>(name);
		e->QLineEdit::setText(text);
	}
	/*! Presses OK; true when the dialog closed with Accepted. */
	bool pressOk() {
		m_boxes.clear();
		m_dlg.accept();
		return m_dlg.result() == QDialog::Accepted;
	}
	/*! The first line of each message box: the field's message without the typed text and rule. */
	QStringList boxHeads() const {
		QStringList heads;
		for (const QString & box : m_boxes)
			heads << box.section('\n', 0, 0);
		return heads;
	}
	/*! Edits fc at index; inside runs while the dialog is open (the dialog is rejected unless
		inside accepts it). */
	bool run(KORVINA::FieldCond & fc, int index, const std::function<void()> & inside) {
		m_onEdit = [&](QDialog &) { inside(); };
		return m_dlg.edit(fc, index);
	}
	/*! A record of the type with a name and with the given constant climate references. */
	static KORVINA::FieldCond record(KORVINA::FieldCond::condition_t type, const char * name,
		const std::vector<std::pair<int, std::string>> & refs = {})
	{
		KORVINA::FieldCond fc;
		fc.m_type = type;
		fc.m_name = name;
		for (const auto & r : refs)
			fc.m_ccReferences[r.first] = r.second;
		return fc;
	}
	static std::string keyword(const char * category, int value) {
		return KORVINA::KeywordList::Keyword(category, value);
	}
	static void setPara(KORVINA::FieldCond & fc, KORVINA::FieldCond::para_t p, double value, const char * unit) {
		fc.m_para[p] = ZEK::Parameter(keyword("FieldCond::para_t", p), value, unit);
	}
	static void setFlag(KORVINA::FieldCond & fc, KORVINA::FieldCond::flag_t f, bool on) {
		fc.m_flag[f].set(keyword("FieldCond::flag_t", f), on);
	}
	static void setFlowDirection(KORVINA::FieldCond & fc, int value) {
		fc.m_intPara[KORVINA::FieldCond::FI_FlowDirection].set("FlowDirection", value);
	}

	std::unique_ptr<KorSettings>		m_settings{ new KorSettings("KorvinaTest", "EditorConditionsTests") };
	KorvinaTest::ScratchDir				m_dir;
	EditorTest::TestAppInterface		m_app;
	KorProjectHandler					m_handler;
	KorFieldConditionEditDialog			m_dlg{ nullptr };
	std::function<void(QDialog &)>		m_onEdit;
	std::function<void(QDialog &)>		m_onSchedule;
	QStringList							m_boxes;
};

#endif // test_KorFieldConditionFixtureH
