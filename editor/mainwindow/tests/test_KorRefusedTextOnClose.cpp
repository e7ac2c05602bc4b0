#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QTest>
#include <QToolTip>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/LanguageHandler.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValidatingLineEditUnit.h>
#include <WTXGUI/WebPageOpener.h>

#include <KorvinaTest/DesktopLocale.h>
#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorConstructionGraphicsView.h"
#include "KorConstructionWidget.h"
#include "KorMainWindow.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "KorWelcomeScreen.h"
#include "MainWindowTestEnvironment.h"
#include "ui_KorMainWindow.h"
#include <KorvinaTest/TipScreenshot.h>

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorRefusedTextTests";

/*! The roads that save or close the project, each taken with the focus elsewhere (the window
	takes it to read its fields, as a question answered leaves it) or in the field. */
struct Road {
	const char *						name;
	std::function<void(KorMainWindow &)>	take;
};

/*! Wall1D open with its width of column 77 changed to 15 mm (modified), on a C or a German desktop
	with the program's number convention; every question and message is recorded and answered
	Save, so that a road that gets past the field writes the project. */
class RefusedTextOnClose : public KorvinaTest::DesktopLocaleTest {
protected:
	static void SetUpTestSuite() { KorResources::init(); }

	void SetUp() override {
		ASSERT_NO_FATAL_FAILURE(KorvinaTest::DesktopLocaleTest::SetUp());
		Panelo::LanguageHandler::setNumberConvention();
		m_settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
		Panelo::Dialogs::hooks().questionWithButtons = [this](QWidget *, const QString & title, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton)
		{
			m_asked << title;
			return title == "Project Data Upgrade" ? QMessageBox::No : QMessageBox::Save;
		};
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & t, const QString & x) { m_asked << t + "|" + x; };
		Panelo::Dialogs::hooks().information = Panelo::Dialogs::hooks().critical;
		Panelo::Dialogs::hooks().question = [this](QWidget *, const QString & title, const QString &) {
			m_asked << title;
			return true;
		};
		Panelo::Dialogs::hooks().getSaveFileName = [this](QWidget *, const QString & caption, const QString &,
			const QString &, QFileDialog::Options)
		{
			m_asked << caption;
			return m_file;
		};
		Panelo::Dialogs::hooks().exec = [this](QDialog & dialog) {
			m_asked << dialog.windowTitle();
			return int(QDialog::Rejected);
		};
		std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", m_dir.path("Wall1D"),
			std::filesystem::copy_options::recursive);
		m_file = QString::fromStdString(m_dir.path("Wall1D/Wall1D.k6p"));
		m_window.reset(new KorMainWindow);
		m_window->resize(1366, 768);
		m_window->show();
		QApplication::setActiveWindow(m_window.get());
		emit m_window->welcomeScreen()->openProject(m_file);
		ASSERT_TRUE(m_window->projectHandler().isValid());
		ASSERT_NO_FATAL_FAILURE(typeWidth("15"));
		QTest::keyClick(width(), Qt::Key_Return);
		settle();
		ASSERT_TRUE(m_window->projectHandler().isModified());
		ASSERT_DOUBLE_EQ(columnWidth(), 0.015);
		m_saved = contents();
		m_asked.clear();
	}
	void TearDown() override {
		QToolTip::hideText();
		if (m_window && m_window->projectHandler().isValid()) {
			Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
				QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
			width()->setText(QString());
			m_window->projectHandler().closeProject(m_window.get());
		}
		m_window.reset();
		m_settings.reset();
		QSettings(ORGANIZATION, APPLICATION).clear();
		WTXGUI::WebPageOpener::restoreDefaults();
		KorvinaTest::DesktopLocaleTest::TearDown();
		Panelo::LanguageHandler::setNumberConvention();
	}

	Panelo::ValidatingLineEdit * width() const {
		return m_window->constructionWidget()->findChild<Panelo::ValidatingLineEditUnit *>("lineEditCellWidth")->lineEdit();
	}
	double columnWidth() const { return m_window->projectHandler().project().m_disc.XSteps.m_data.at(77); }
	QByteArray contents() const {
		QFile f(m_file);
		EXPECT_TRUE(f.open(QIODevice::ReadOnly));
		return f.readAll();
	}
	/*! Selects column 77 and types the text over the width shown. */
	void typeWidth(const QString & text) {
		m_window->constructionWidget()->constructionView()->selectCells(ZEK::rectangle<unsigned int>(77, 0, 77, 0));
		settle();
		ASSERT_TRUE(width()->isEnabled() && !width()->isReadOnly());
		width()->setFocus(Qt::MouseFocusReason);
		QTest::keyClick(width(), Qt::Key_A, Qt::ControlModifier);
		QTest::keyClicks(width(), text);
	}
	void settle() {
		for (int i = 0; i < 3; ++i)
			QCoreApplication::processEvents();
	}

	KorvinaTest::ScratchDir				m_dir;
	std::unique_ptr<KorSettings>		m_settings;
	std::unique_ptr<KorMainWindow>		m_window;
	QString								m_file;
	QByteArray							m_saved;
	QStringList							m_asked;
};

const Road ROADS[] = {
	{ "title bar close", [](KorMainWindow & w) { w.close(); } },
	{ "File > Quit", [](KorMainWindow & w) { w.ui()->actionFileQuit->trigger(); } },
	{ "File > Save", [](KorMainWindow & w) { w.ui()->actionFileSave->trigger(); } },
	{ "File > Save as", [](KorMainWindow & w) { w.ui()->actionFileSaveAs->trigger(); } },
	{ "File > Close", [](KorMainWindow & w) { w.ui()->actionFileClose->trigger(); } },
	{ "File > Reload", [](KorMainWindow & w) { w.ui()->actionFileReload->trigger(); } },
	{ "File > Create variant", [](KorMainWindow & w) { w.ui()->actionFileCreateVariant->trigger(); } },
};

/*! The window with the tool tip over it, written to the screenshot directory. */
void saveScreenshot(QWidget * window, const QString & name) {
	KorvinaTest::saveWindowWithTip(window, QString(KORVINA_SCREENSHOT_DIR), name);
}

} // namespace


// While the width shows a text it does not take, no road saves, closes or quits: neither with the
// focus in the field nor after the focus went elsewhere (the window taking it, as a question
// answered Cancel or a Tab leaves it). The file keeps its bytes, the project stays open with
// 15 mm, no question is asked, and the width gets the focus back with the reason shown.
TEST_P(RefusedTextOnClose, NoRoadTakesTheValueBehindARefusedText) {
	for (const Road & road : ROADS) {
		for (const bool focusElsewhere : { false, true }) {
			SCOPED_TRACE(std::string(road.name) + (focusElsewhere ? ", focus elsewhere" : ", focus in the field"));
			ASSERT_NO_FATAL_FAILURE(typeWidth("20,5"));
			if (focusElsewhere) {
				m_window->setFocus(Qt::OtherFocusReason);
				settle();
				ASSERT_FALSE(width()->hasFocus());
			}
			QToolTip::hideText();
			road.take(*m_window);
			settle();
			EXPECT_TRUE(m_window->isVisible()) << "the window was closed";
			ASSERT_TRUE(m_window->projectHandler().isValid()) << "the project was closed";
			EXPECT_EQ(contents(), m_saved) << "the project file was written";
			EXPECT_TRUE(m_window->projectHandler().isModified());
			EXPECT_DOUBLE_EQ(columnWidth(), 0.015);
			EXPECT_EQ(width()->text(), "20,5");
			EXPECT_TRUE(width()->hasFocus());
			EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains("\"20,5\"")
				&& QToolTip::text().contains("decimal point")) << QToolTip::text().toStdString();
			EXPECT_TRUE(m_asked.isEmpty()) << m_asked.join("; ").toStdString();
			m_asked.clear();
		}
	}
}


// The roads that change the project, start a run or take the width's view out of sight are held
// back as a save is: the construction view stays with the width's text, its reason shown and the
// focus back in it, the project keeps 15 mm and no dialog opens. Before, a view switch put the
// text out of sight (a save then took 15 mm), Clean project wiped it and Run started the solver
// on the old geometry.
TEST_P(RefusedTextOnClose, NoRecordChangeRunOrViewSwitchTakesTheValueBehindARefusedText) {
	const Road roads[] = {
		{ "View > Simulation", [](KorMainWindow & w) { w.ui()->actionViewShowSimulationView->trigger(); } },
		{ "View > Project information", [](KorMainWindow & w) { w.ui()->actionViewShowProjectInformation->trigger(); } },
		{ "Edit > Clean project", [](KorMainWindow & w) { w.ui()->actionEditCleanProject->trigger(); } },
		{ "Run", [](KorMainWindow & w) { w.ui()->actionRunSimulation->trigger(); } },
		{ "Reports > Project information", [](KorMainWindow & w) { w.ui()->actionReportsProjectInformation->trigger(); } },
		{ "Assessment settings", [](KorMainWindow & w) { w.ui()->actionAssessment_settings->trigger(); } },
		// the width of 15 mm is the step undone
		{ "Edit > Undo", [](KorMainWindow & w) { w.ui()->menu_Edit->actions().at(0)->trigger(); } },
	};
	for (const Road & road : roads) {
		SCOPED_TRACE(road.name);
		ASSERT_NO_FATAL_FAILURE(typeWidth("20,5"));
		m_window->setFocus(Qt::OtherFocusReason);
		settle();
		QToolTip::hideText();
		road.take(*m_window);
		settle();
		EXPECT_TRUE(m_window->constructionWidget()->isVisible()) << "the view was switched";
		EXPECT_TRUE(m_window->ui()->actionViewShowConstruction->isChecked());
		EXPECT_FALSE(m_window->ui()->actionViewShowSimulationView->isChecked());
		EXPECT_FALSE(m_window->ui()->actionViewShowProjectInformation->isChecked());
		EXPECT_DOUBLE_EQ(columnWidth(), 0.015);
		EXPECT_EQ(width()->text(), "20,5");
		EXPECT_TRUE(width()->hasFocus());
		EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains("decimal point")) << QToolTip::text().toStdString();
		EXPECT_TRUE(m_asked.isEmpty()) << m_asked.join("; ").toStdString();
		EXPECT_EQ(contents(), m_saved);
		m_asked.clear();
	}
	ASSERT_EQ(m_window->ui()->menu_Edit->actions().at(0)->text().left(4), "Undo");
	EXPECT_TRUE(m_window->undoStack()->canUndo());
	// mended, the view goes
	ASSERT_NO_FATAL_FAILURE(typeWidth("20.5"));
	m_window->ui()->actionViewShowSimulationView->trigger();
	settle();
	EXPECT_FALSE(m_window->constructionWidget()->isVisible());
	EXPECT_TRUE(m_window->ui()->actionViewShowSimulationView->isChecked());
	EXPECT_DOUBLE_EQ(columnWidth(), 0.0205);
}


// Once the text is mended the roads go on: Save writes the width shown, the title bar's close
// asks nothing more of an unchanged project and closes the window.
TEST_P(RefusedTextOnClose, AMendedTextIsSavedAndTheWindowCloses) {
	ASSERT_NO_FATAL_FAILURE(typeWidth("20,5"));
	m_window->setFocus(Qt::OtherFocusReason);
	ASSERT_NO_FATAL_FAILURE(typeWidth("20.5"));
	m_window->ui()->actionFileSave->trigger();
	settle();
	EXPECT_FALSE(m_window->projectHandler().isModified());
	EXPECT_DOUBLE_EQ(columnWidth(), 0.0205);
	EXPECT_NE(contents(), m_saved);
	EXPECT_TRUE(m_window->close());
	EXPECT_FALSE(m_window->isVisible());
}


// What the user sees after the title bar's close on "20,5": the width with its text, the reason
// below it, the window still open.
TEST_P(RefusedTextOnClose, TheHeldCloseAsSeen) {
	ASSERT_NO_FATAL_FAILURE(typeWidth("20,5"));
	m_window->setFocus(Qt::OtherFocusReason);
	m_window->close();
	settle();
	ASSERT_TRUE(QToolTip::isVisible());
	saveScreenshot(m_window.get(), QString("KorMainWindow_refused_width_on_close_%1.png").arg(QString(GetParam()).left(2)));
}

INSTANTIATE_TEST_SUITE_P(Desktops, RefusedTextOnClose, ::testing::Values("C", "de_DE.UTF-8"),
	[](const ::testing::TestParamInfo<const char *> & info) {
		return std::string(info.param) == "C" ? std::string("C") : std::string("German");
	});
