#ifndef test_KorConditionListWidgetFixtureH
#define test_KorConditionListWidgetFixtureH

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QTableWidget>
#include <QUndoStack>

#include <KORVINA/Assignment.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ContactCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/MaterialReference.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "core/tests/DockListTestSupport.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorConditionListWidget.h"
#include "KorConstructionGraphicsView.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace ConditionListTest {

using KORVINA::Assignment;

using DockListTest::assignment;

/*! The main-window stand-in that can refuse the wait for the material database and passes the
	highlights on to a view when given one. */
class AppInterface : public EditorTest::TestAppInterface {
public:
	void highlightAssignments(const std::vector<KORVINA::Assignment> & assignments) override {
		EditorTest::TestAppInterface::highlightAssignments(assignments);
		if (m_view != nullptr)
			m_view->highlightAssignments(assignments);
	}
	bool waitForMaterialDBThread() override {
		++m_waits;
		return m_databaseRead;
	}
	bool							m_databaseRead = true;
	int								m_waits = 0;
	KorConstructionGraphicsView *	m_view = nullptr;
};

/*! A wall of 7 columns and 4 rows of 0.1 m, all "Brick" but cell (6, 2); the initial conditions
	"Warm" (Temperature) and "Damp" (RelativeHumidity), the field conditions "Heater [2]"
	(EnergySource) and "Rain leak" (RainSource), the contact conditions "Foil" and "Gap", of which
	the boundary condition "Outside" names "Gap"; one initial-condition assignment of "Warm" and
	one field-condition assignment of "Rain leak". Written by the project writer and loaded
	through the handler; a construction view shows it. Every modal run goes to m_onEdit
	(without it the test fails). */
class ConditionListFixture : public ::testing::Test {
protected:
	ConditionListFixture() :
		m_settings(new KorSettings("KorvinaTest", "EditorConditionListTests"))
	{
		m_settings->setDefaults();
	}
	~ConditionListFixture() override {
		m_view.reset();
		m_handler.reset();
		QSettings("KorvinaTest", "EditorConditionListTests").clear();
	}

	void SetUp() override {
		KORVINA::Project p = DockListTest::brickProject();
		std::vector<Assignment> & a = p.m_assignments.m_assignments;
		a.push_back(assignment(Assignment::AT_InitialCondition, "Warm", 0, 0, 6, 3));
		a.push_back(assignment(Assignment::AT_FieldCondition, "Rain leak", 2, 2, 2, 2));

		KORVINA::InitialCond warm;
		warm.m_name = "Warm";
		warm.m_type = KORVINA::InitialCond::IT_Temperature;
		warm.m_value = ZEK::Parameter("Value", 20, "C");
		KORVINA::InitialCond damp = warm;
		damp.m_name = "Damp";
		damp.m_type = KORVINA::InitialCond::IT_RelativeHumidity;
		damp.m_value = ZEK::Parameter("Value", 80, "%");
		p.m_conditions.m_initialConditions = { warm, damp };

		KORVINA::FieldCond heater;
		heater.m_name = "Heater [2]";
		heater.m_type = KORVINA::FieldCond::FT_EnergySource;
		KORVINA::FieldCond leak;
		leak.m_name = "Rain leak";
		leak.m_type = KORVINA::FieldCond::FT_RainSource;
		p.m_conditions.m_fieldConditions = { heater, leak };

		KORVINA::ContactCond foil;
		foil.m_name = "Foil";
		foil.m_type = KORVINA::ContactCond::CT_Foil;
		KORVINA::ContactCond gap = foil;
		gap.m_name = "Gap";
		p.m_conditions.m_contactConditions = { foil, gap };

		KORVINA::BoundaryCond outside;
		outside.m_name = "Outside";
		outside.m_type = KORVINA::BoundaryCond::BT_HeatConduction;
		outside.m_kind = KORVINA::BoundaryCond::BK_Exchange;
		outside.m_contactConditionName = "Gap";
		p.m_conditions.m_boundaryConditions = { outside };

		const std::string file = m_dir.path("wall.k6p");
		p.writeXML(file, false);
		m_view.reset(new KorConstructionGraphicsView(nullptr));
		m_view->resize(400, 300);
		m_handler->loadProject(nullptr, QString::fromStdString(file), true);
		ASSERT_TRUE(m_handler->isValid());
		ASSERT_EQ(m_view->columnCount(), 7u);

		Panelo::Dialogs::hooks().exec = [this](QDialog & d) {
			if (!m_onEdit) {
				ADD_FAILURE() << "unexpected dialog " << d.metaObject()->className();
				return static_cast<int>(QDialog::Rejected);
			}
			++m_edits;
			return m_onEdit(d);
		};
	}

	/*! Answers every edit dialog with OK or Cancel. */
	void answer(bool ok) {
		m_onEdit = [ok](QDialog &) { return static_cast<int>(ok ? QDialog::Accepted : QDialog::Rejected); };
	}

	KORVINA::Project & project() { return m_handler->project(); }
	void reportAll() { m_handler->setModified(KorProjectHandler::AllModified, nullptr); }
	static QTableWidget * table(KorConditionListWidget & w) { return w.findChild<QTableWidget *>("tableWidget"); }
	static QAction * action(KorConditionListWidget & w, const char * name) { return w.findChild<QAction *>(name); }
	static QStringList names(KorConditionListWidget & w) {
		QStringList n;
		for (int i = 0; i < table(w)->rowCount(); ++i)
			n << table(w)->item(i, 1)->text();
		return n;
	}
	QStringList undoTexts() { return DockListTest::undoTexts(m_app.m_undoStack); }

	KorvinaTest::ScratchDir							m_dir;
	std::unique_ptr<KorSettings>					m_settings;
	std::unique_ptr<KorProjectHandler>				m_handler { new KorProjectHandler };
	AppInterface									m_app;
	std::unique_ptr<KorConstructionGraphicsView>	m_view;
	std::function<int(QDialog &)>					m_onEdit;
	int												m_edits = 0;
};

} // namespace ConditionListTest

#endif // test_KorConditionListWidgetFixtureH
