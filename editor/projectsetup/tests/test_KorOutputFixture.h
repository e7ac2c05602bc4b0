#ifndef test_KorOutputFixtureH
#define test_KorOutputFixtureH

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QSettings>
#include <QStringList>
#include <QUndoStack>

#include <KORVINA/Assignment.h>
#include <KORVINA/MaterialReference.h>
#include <KORVINA/OutputFile.h>
#include <KORVINA/OutputGrid.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <ZEK/Color.h>
#include <ZEK/QuantityManager.h>

#include <KorvinaTest/ScratchDir.h>

#include "core/tests/DockListTestSupport.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

/*! Readable texts in failure messages. */
inline void PrintTo(const QString & text, std::ostream * os) {
	*os << '"' << text.toStdString() << '"';
}

namespace OutputTest {

using KORVINA::Assignment;
using KORVINA::OutputFile;

using DockListTest::assignment;

inline OutputFile output(const std::string & name, const std::string & quantity, const std::string & grid,
	OutputFile::space_type_t space, OutputFile::time_type_t time, const std::string & unit = std::string())
{
	OutputFile of;
	of.m_name = name;
	of.m_quantity = quantity;
	of.m_gridName = grid;
	of.m_spaceType = space;
	of.m_timeType = time;
	of.m_unit = unit;
	return of;
}

inline KORVINA::OutputGrid grid(const std::string & name, double stepHours) {
	KORVINA::OutputGrid g;
	g.m_name = name;
	KORVINA::Interval iv;
	iv.setStartAndDuration(0, 365, ZEK::Unit("d"));
	iv.m_para[KORVINA::Interval::IP_STEPSIZE] = ZEK::Parameter("StepSize", stepHours, "h");
	g.m_intervals.push_back(iv);
	return g;
}

/*! Settings with the editor's quantity list (the built-in list and the two summation fluxes the
	main window adds) and fresh usage counts; a project handler and the main-window stand-in.
	The project, written by the project writer and loaded through the handler, is a wall of 7
	columns and 4 rows of 0.1 m, all "Brick" but cell (6, 2); output grids "Hourly" and "Daily";
	outputs "Temps" (Temperature, used by one element assignment), "Rain" (FluxRain, a boundary
	flux), "Heat" (FluxHeatConduction) and "Bogus" (an unknown quantity), the last three on
	"Hourly" and unassigned.
	Every modal run goes to m_onExec (without it the test fails), every critical box is recorded
	in m_boxes as "title: text", every question in m_questions and answered with m_answerYes.
*/
class OutputFixture : public ::testing::Test {
protected:
	OutputFixture() :
		m_settings(new KorSettings("KorvinaTest", "EditorProjectSetupOutputTests"))
	{
		m_settings->setDefaults();
		ZEK::QuantityManager & quantities = m_settings->m_quantityManager;
		quantities.read(ZEK::QuantityManager::builtInQuantityList());
		quantities.addQuantity(ZEK::Quantity(ZEK::Quantity::FLUX, "TotalFluxHeat",
			"Summation flux for energy balance equation", ZEK::Unit("W/m2"), ZEK::Color::fromHtml("#FF0000")));
		quantities.addQuantity(ZEK::Quantity(ZEK::Quantity::FLUX, "TotalFluxMoisture",
			"Summation flux for moisture balance equation", ZEK::Unit("kg/m2s"), ZEK::Color::fromHtml("#0000FF")));
	}
	~OutputFixture() override {
		Panelo::Dialogs::restoreDefaults();
		m_handler.reset();
		QSettings("KorvinaTest", "EditorProjectSetupOutputTests").clear();
	}

	void SetUp() override {
		KORVINA::Project p = DockListTest::brickProject();
		std::vector<Assignment> & a = p.m_assignments.m_assignments;
		a.push_back(assignment(Assignment::AT_Output, "Temps", 1, 1, 1, 1));

		p.m_outputs.m_grids = { grid("Hourly", 1), grid("Daily", 24) };
		p.m_outputs.m_outputFiles = {
			output("Temps", "Temperature", "Hourly", OutputFile::OST_MEAN, OutputFile::OTT_NONE, "C"),
			output("Rain", "FluxRain", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_INTEGRAL),
			output("Heat", "FluxHeatConduction", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_MEAN),
			output("Bogus", "NoSuchQuantity", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE),
		};
		const std::string file = m_dir.path("wall.k6p");
		p.writeXML(file, false);
		m_handler->loadProject(nullptr, QString::fromStdString(file), true);
		ASSERT_TRUE(m_handler->isValid());
		ASSERT_EQ(project().m_outputs.m_outputFiles.size(), 4u);
		ASSERT_EQ(project().m_outputs.m_grids.size(), 2u);

		Panelo::Dialogs::hooks().exec = [this](QDialog & d) {
			if (!m_onExec) {
				ADD_FAILURE() << "unexpected dialog " << d.metaObject()->className();
				return static_cast<int>(QDialog::Rejected);
			}
			++m_execs;
			return m_onExec(d);
		};
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + ": " + text;
		};
		Panelo::Dialogs::hooks().question = [this](QWidget *, const QString & title, const QString & text) {
			m_questions << title + ": " + text;
			return m_answerYes;
		};
	}

	KORVINA::Project & project() { return m_handler->project(); }
	void reportAll() { m_handler->setModified(KorProjectHandler::AllModified, nullptr); }
	QStringList undoTexts() { return DockListTest::undoTexts(m_app.m_undoStack); }
	QStringList outputNames() {
		QStringList n;
		for (const OutputFile & of : project().m_outputs.m_outputFiles)
			n << QString::fromStdString(of.m_name);
		return n;
	}
	QStringList gridNames() {
		QStringList n;
		for (const KORVINA::OutputGrid & g : project().m_outputs.m_grids)
			n << QString::fromStdString(g.m_name);
		return n;
	}
	static QStringList itemTexts(const QComboBox * combo) {
		QStringList t;
		for (int i = 0; i < combo->count(); ++i)
			t << combo->itemText(i);
		return t;
	}
	static QList<int> itemData(const QComboBox * combo) {
		QList<int> d;
		for (int i = 0; i < combo->count(); ++i)
			d << combo->itemData(i).toInt();
		return d;
	}

	KorvinaTest::ScratchDir					m_dir;
	std::unique_ptr<KorSettings>			m_settings;
	std::unique_ptr<KorProjectHandler>		m_handler { new KorProjectHandler };
	EditorTest::TestAppInterface			m_app;
	std::function<int(QDialog &)>			m_onExec;
	int										m_execs = 0;
	QStringList								m_boxes;
	QStringList								m_questions;
	bool									m_answerYes = true;
};

} // namespace OutputTest

#endif // test_KorOutputFixtureH
