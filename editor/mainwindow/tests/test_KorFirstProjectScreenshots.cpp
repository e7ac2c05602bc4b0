// The first day of a new user, through the real widgets of the main window on a fresh
// installation: New project -> wizard (1D wall of render, brick and plaster from the starter
// material database, the default outputs with the assessments, the starter climate, one year) ->
// save -> the console solver beside the program -> assessment report -> PDF; then the project is
// opened again. Every step leaves a picture in the screenshot folder.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <iostream>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QWizard>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/LanguageHandler.h>
#include <Panelo/ProcessStarter.h>
#include <Panelo/ReportPreview.h>


#include "EditorTestPaths.h"
#include "KorButtonBar.h"
#include "KorClimateFileInfo.h"
#include "KorClimateTreeSelector.h"
#include "KorMainWindow.h"
#include "KorMaterialDBWidget.h"
#include "KorNewProjectWPAssessments.h"
#include "KorNewProjectWPCalculationType.h"
#include "KorNewProjectWPGeometry.h"
#include "KorNewProjectWPLocation.h"
#include "KorNewProjectWPMaterials.h"
#include "KorNewProjectWizardDialog.h"
#include "KorProjectHandler.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "KorSimulationStartWidget.h"
#include "KorSolverRun.h"
#include "KorWelcomeScreen.h"
#include "MainWindowTestEnvironment.h"


namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorFirstProject";

/*! Saves a picture of the widget's window as "FirstProject_<step>.png". */
class Pictures {
public:
	void take(QWidget * widget, const QString & step) {
		QApplication::processEvents();
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
		const QString name = QString("FirstProject_%1_%2.png").arg(++m_count, 2, 10, QChar('0')).arg(step);
		EXPECT_TRUE(widget->window()->grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + name)) << name.toStdString();
	}
private:
	int m_count = 0;
};

/*! Lets the event loop run for a while (layouts, repaints, queued signals). */
void settle(int ms = 50) {
	QTest::qWait(ms);
}

/*! A mouse click in the middle of the button, as a user makes it. */
void click(QAbstractButton * button) {
	ASSERT_NE(button, nullptr);
	ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
	ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString() << " " << button->text().toStdString();
	// radio buttons and check boxes react on their mark and label only
	const bool markButton = qobject_cast<QRadioButton *>(button) != nullptr || qobject_cast<QCheckBox *>(button) != nullptr;
	QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
					  markButton ? QPoint(6, button->height() / 2) : button->rect().center());
	settle();
}

template <typename T>
T * child(QObject * parent, const char * name) {
	T * found = parent->findChild<T *>(name);
	EXPECT_NE(found, nullptr) << name;
	return found;
}

/*! Replaces the line edit's text as a user does: select all, type, leave with Tab. */
void typeInto(QLineEdit * edit, const QString & text) {
	ASSERT_NE(edit, nullptr);
	edit->setFocus();
	QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
	QTest::keyClicks(edit, text);
	QTest::keyClick(edit, Qt::Key_Tab);
	settle();
}

/*! Selects the cell of the layer table and double-clicks it, which opens its editor. */
void openCellEditor(QTableWidget * table, int row, int column) {
	const QRect rect = table->visualRect(table->model()->index(row, column));
	QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
	QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
	settle();
}

/*! Double-clicks the cell of the layer table, types into its editor and confirms with Enter. */
void editLayerThickness(QTableWidget * table, int row, const QString & thickness) {
	openCellEditor(table, row, 0);
	QLineEdit * editor = table->viewport()->findChild<QLineEdit *>();
	ASSERT_NE(editor, nullptr) << "no thickness editor in row " << row;
	QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
	QTest::keyClicks(editor, thickness);
	QTest::keyClick(editor, Qt::Key_Return);
	settle();
}

/*! Double-clicks the material cell of the layer table and picks the material with the arrow keys. */
void editLayerMaterial(QTableWidget * table, int row, const QString & materialStart) {
	openCellEditor(table, row, 1);
	QComboBox * editor = table->viewport()->findChild<QComboBox *>();
	ASSERT_NE(editor, nullptr) << "no material editor in row " << row;
	int target = -1;
	for (int i = 0; i < editor->count(); ++i)
		if (editor->itemText(i).startsWith(materialStart))
			target = i;
	ASSERT_GE(target, 0) << materialStart.toStdString();
	while (editor->currentIndex() < target)
		QTest::keyClick(editor, Qt::Key_Down);
	while (editor->currentIndex() > target)
		QTest::keyClick(editor, Qt::Key_Up);
	QTest::keyClick(editor, Qt::Key_Return);
	settle();
}

/*! The text of a PDF file as pdftotext gives it. */
QString pdfText(const QString & pdf) {
	QProcess process;
	process.start("pdftotext", QStringList() << "-layout" << pdf << "-");
	if (!process.waitForFinished(120000))
		return QString();
	return QString::fromUtf8(process.readAllStandardOutput());
}

QString fileText(const QString & path) {
	QFile f(path);
	if (!f.open(QIODevice::ReadOnly))
		return QString();
	return QString::fromUtf8(f.readAll());
}

/*! The climate tree's item of the climate file (the file name without suffix), or nullptr. */
QTreeWidgetItem * stationItem(QTreeWidget * tree, const QString & text) {
	QTreeWidgetItemIterator it(tree);
	for (; *it != nullptr; ++it)
		if ((*it)->text(1) == text)
			return *it;
	return nullptr;
}

} // namespace


TEST(KorFirstProjectScreenshots, NewUserBuildsSimulatesAndReportsAWall) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "the first project runs on a virtual X server only";
	QElapsedTimer timer;
	timer.start();
	KorResources::init();
	// the project stays below the build folder for a person to look at
	const QString projectDir = QDir(QString(KORVINA_SCREENSHOT_DIR) + "/../first_project").absolutePath();
	QDir(projectDir).removeRecursively();
	const QString projectFile = projectDir + "/FirstWall.k6p";
	const QString pdfFile = projectDir + "/AssessmentReport.pdf";
	QDir().mkpath(projectDir);
	Pictures pictures;

	// the file choosers are answered with the scratch folder; every other box fails the test
	Panelo::Dialogs::Hooks & hooks = Panelo::Dialogs::hooks();
	QStringList fileQuestions;
	hooks.getSaveFileName = [&](QWidget *, const QString & caption, const QString &, const QString & filter,
		QFileDialog::Options)
	{
		fileQuestions << caption;
		return filter.contains("pdf") ? pdfFile : projectFile;
	};
	hooks.getOpenFileName = [&](QWidget *, const QString & caption, const QString &, const QString &,
		QFileDialog::Options)
	{
		fileQuestions << caption;
		return projectFile;
	};

	// the console solver runs for real, watched by the simulation view; a terminal window that
	// would follow its output is only recorded
	QStringList terminalCommand;
	Panelo::ProcessStarter::setStartFunction([&](const QString & program, const QStringList & arguments) {
		terminalCommand = QStringList() << program << arguments;
		return true;
	});

	// the modal dialogs run visibly; each gets the clicks of its step
	std::function<void(QDialog &)> onWizard, onMaterialDB, onReport;
	hooks.exec = [&](QDialog & dialog) {
		dialog.show();
		settle(200);
		if (auto * wizard = qobject_cast<KorNewProjectWizardDialog *>(&dialog))
			onWizard(*wizard);
		else if (qobject_cast<KorMaterialDBWidget *>(&dialog) != nullptr)
			onMaterialDB(dialog);
		else if (qobject_cast<Panelo::ReportPreview *>(&dialog) != nullptr)
			onReport(dialog);
		else
			ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className() << " "
						  << dialog.windowTitle().toStdString();
		if (dialog.isVisible())
			dialog.reject();
		return dialog.result();
	};

	// the materials picked in the database dialog, in the order of the wall from outside to inside
	const QStringList layerMaterials = QStringList() << "Cement render" << "Solid brick" << "Lime plaster";
	int materialPick = 0;
	onMaterialDB = [&](QDialog & db) {
		QLineEdit * name = child<QLineEdit>(&db, "lineEditName");
		ASSERT_NE(name, nullptr);
		name->setFocus();
		QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
		QTest::keyClicks(name, layerMaterials[materialPick]);
		settle();
		// the filter keeps the materials with all the words, the best match first
		QTableView * table = child<QTableView>(&db, "tableViewMaterialDB");
		ASSERT_NE(table, nullptr);
		QModelIndex meant;
		for (int row = 0; row < table->model()->rowCount(); ++row)
			for (int column = 0; column < table->model()->columnCount(); ++column) {
				const QModelIndex index = table->model()->index(row, column);
				if (index.data().toString() == layerMaterials[materialPick])
					meant = index;
			}
		ASSERT_TRUE(meant.isValid()) << layerMaterials[materialPick].toStdString();
		EXPECT_EQ(meant.row(), 0) << layerMaterials[materialPick].toStdString();
		QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(meant).center());
		settle();
		pictures.take(&db, "material_database_" + layerMaterials[materialPick].toLower().replace(' ', '_'));
		click(child<QPushButton>(&db, "pushButtonImport"));
		// the status line names what was imported; the bold ID is shown in full
		QLabel * status = child<QLabel>(&db, "labelStatus");
		ASSERT_NE(status, nullptr);
		EXPECT_TRUE(status->text().contains("'" + layerMaterials[materialPick] + " [")) << status->text().toStdString();
		const QModelIndex id = table->model()->index(meant.row(), 0);
		QFont bold = table->font();
		bold.setBold(true);
		EXPECT_GT(table->columnWidth(0), QFontMetrics(bold).horizontalAdvance(id.data().toString()))
			<< id.data().toString().toStdString();
		pictures.take(&db, "material_database_imported_" + layerMaterials[materialPick].toLower().replace(' ', '_'));
		click(child<QPushButton>(&db, "pushButtonClose"));
		++materialPick;
	};

	onWizard = [&](QDialog & dialog) {
		KorNewProjectWizardDialog & wizard = static_cast<KorNewProjectWizardDialog &>(dialog);
		QAbstractButton * next = wizard.button(QWizard::NextButton);
		pictures.take(&wizard, "wizard_introduction");
		click(next);
		pictures.take(&wizard, "wizard_description");
		click(next);

		// hygrothermal, one year
		ASSERT_EQ(wizard.currentPage(), wizard.calculationTypePage());
		click(child<QRadioButton>(wizard.calculationTypePage(), "radioButtonHygrothermalSimulation"));
		typeInto(child<QLineEdit>(wizard.calculationTypePage(), "lineEditDuration"), "1");
		pictures.take(&wizard, "wizard_calculation");
		click(next);

		// the starter climate is offered; the user picks it in the tree
		ASSERT_EQ(wizard.currentPage(), wizard.locationPage());
		KorClimateTreeSelector * selector = wizard.locationPage()->findChild<KorClimateTreeSelector *>();
		ASSERT_NE(selector, nullptr);
		EXPECT_EQ(selector->selectedClimate().m_fileInfo.fileName(), "SampleTown.c6b");
		QTreeWidget * tree = selector->findChild<QTreeWidget *>();
		ASSERT_NE(tree, nullptr);
		QTreeWidgetItem * station = stationItem(tree, "SampleTown");
		ASSERT_NE(station, nullptr);
		tree->scrollToItem(station);
		QRect itemRect = tree->visualItemRect(station);
		itemRect.setLeft(tree->columnViewportPosition(1));
		QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, itemRect.center());
		settle();
		EXPECT_EQ(selector->selectedClimate().m_fileInfo.fileName(), "SampleTown.c6b");
		pictures.take(&wizard, "wizard_location");
		click(next);

		// three materials from the starter database
		ASSERT_EQ(wizard.currentPage(), wizard.materialsPage());
		QAbstractButton * openDB = child<QAbstractButton>(wizard.materialsPage(), "pushButtonOpenMaterialDB");
		for (int i = 0; i < layerMaterials.size(); ++i) {
			click(openDB);
			if (::testing::Test::HasFatalFailure())
				return;
		}
		QTableWidget * materials = child<QTableWidget>(wizard.materialsPage(), "tableWidgetMaterials");
		ASSERT_EQ(materials->rowCount(), 3);
		pictures.take(&wizard, "wizard_materials");
		click(next);

		// a 1D wall of three layers: 15 mm render, 240 mm brick, 15 mm plaster
		ASSERT_EQ(wizard.currentPage(), wizard.geometryPage());
		QComboBox * geometry = child<QComboBox>(wizard.geometryPage(), "comboBoxGeometryType");
		EXPECT_EQ(geometry->currentText(), "1D Vertical (Wall)");
		QSpinBox * columns = child<QSpinBox>(wizard.geometryPage(), "spinBoxColumnCount");
		columns->setFocus();
		QTest::keyClick(columns, Qt::Key_A, Qt::ControlModifier);
		QTest::keyClicks(columns, "3");
		QTest::keyClick(columns, Qt::Key_Tab);
		settle();
		QTableWidget * layers = child<QTableWidget>(wizard.geometryPage(), "tableWidgetLayers");
		ASSERT_EQ(layers->rowCount(), 3);
		const QStringList thicknesses = QStringList() << "0.015" << "0.240" << "0.015";
		for (int row = 0; row < 3; ++row) {
			editLayerThickness(layers, row, thicknesses[row]);
			editLayerMaterial(layers, row, layerMaterials[row]);
		}
		for (int row = 0; row < 3; ++row) {
			EXPECT_EQ(layers->item(row, 0)->text(), thicknesses[row]);
			EXPECT_TRUE(layers->item(row, 1)->text().startsWith(layerMaterials[row])) << layers->item(row, 1)->text().toStdString();
		}
		pictures.take(&wizard, "wizard_geometry");
		click(next);
		pictures.take(&wizard, "wizard_interfaces");
		click(next);
		pictures.take(&wizard, "wizard_outputs");
		click(next);

		// the assessments are on
		ASSERT_EQ(wizard.currentPage(), wizard.assessmentsPage());
		for (const char * box : { "checkBoxAssMoistening", "checkBoxFrostDamages", "checkBoxMoldGrowth" })
			EXPECT_TRUE(child<QAbstractButton>(wizard.assessmentsPage(), box)->isChecked()) << box;
		pictures.take(&wizard, "wizard_assessments");
		click(wizard.button(QWizard::FinishButton));
	};

	QString savedText;
	{
		QSettings(ORGANIZATION, APPLICATION).clear();
		KorSettings settings(ORGANIZATION, APPLICATION);
		settings.setDefaults();
		settings.read();
		settings.m_directories[KorSettings::InstallDirectory] = QCoreApplication::applicationDirPath();

		KorMainWindow window;
		// a maximised window on a full-HD screen
		window.resize(1920, 1050);
		// a fresh window takes a screen's size: its minimum is that of the shown view
		EXPECT_EQ(window.width(), 1920);
		window.show();
		settle(300);
		pictures.take(&window, "start");
		std::cout << "main window " << window.width() << " x " << window.height() << ", minimum "
				  << window.minimumSizeHint().width() << " x " << window.minimumSizeHint().height() << std::endl;

		// New project, from the welcome page
		KorButtonBar * bar = window.findChild<KorButtonBar *>();
		ASSERT_NE(bar, nullptr);
		click(child<QAbstractButton>(window.welcomeScreen(), "toolButtonNewProject"));
		ASSERT_FALSE(::testing::Test::HasFailure()) << "the wizard did not run through";
		ASSERT_TRUE(window.projectHandler().isValid());
		settle(300);
		pictures.take(&window, "construction");
		// the dock tabs show their titles in full
		for (const QTabBar * tabBar : window.findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
			if (tabBar->isVisible()) {
				EXPECT_GE(tabBar->width(), tabBar->sizeHint().width()) << tabBar->tabText(0).toStdString();
			}
		}

		// save into the scratch folder
		click(bar->m_toolButtonSave);
		ASSERT_EQ(window.projectHandler().projectFile(), projectFile);
		ASSERT_FALSE(window.projectHandler().isModified());
		savedText = fileText(projectFile);
		ASSERT_FALSE(savedText.isEmpty());
		pictures.take(&window, "saved");

		// the console solver beside the program runs the year
		click(bar->m_toolButtonSimulation);
		KorSimulationStartWidget * start = window.findChild<KorSimulationStartWidget *>();
		ASSERT_NE(start, nullptr);
		click(child<QRadioButton>(start, "radioButtonConsoleSolver"));
		ASSERT_TRUE(child<QRadioButton>(start, "radioButtonConsoleSolver")->isChecked());
		pictures.take(&window, "simulation_view");
		EXPECT_EQ(QFileInfo(start->solverExecutable()).fileName(), "KorvinaSolver");
		EXPECT_EQ(QFileInfo(start->solverExecutable()).absolutePath(), QCoreApplication::applicationDirPath());
		click(child<QAbstractButton>(start, "pushButtonStart"));
		ASSERT_NE(start->solverRun(), nullptr) << "the solver did not start";
		QLabel * runState = child<QLabel>(start, "labelRunState");
		QPlainTextEdit * runOutput = child<QPlainTextEdit>(start, "plainTextEditRunOutput");
		ASSERT_TRUE(runState != nullptr && runOutput != nullptr);
		// the run in sight: its state and the solver's first lines
		for (int i = 0; i < 100 && start->isRunning() && runOutput->blockCount() < 5; ++i)
			settle(100);
		QImage running;
		if (start->isRunning()) {
			EXPECT_TRUE(runState->text().startsWith("The solver is running")) << runState->text().toStdString();
			EXPECT_TRUE(runOutput->isVisible());
			running = window.grab().toImage();
			pictures.take(&window, "simulation_running");
		}
		else
			ADD_FAILURE() << "the year ran before it could be seen running";
		// bounded: a run that hangs ends the wait after an hour
		for (int i = 0; i < 7200 && start->isRunning(); ++i)
			settle(500);
		ASSERT_FALSE(start->isRunning()) << "the solver is still running";
		EXPECT_EQ(start->solverRun()->exitCode(), 0);
		EXPECT_TRUE(runState->text().contains("finished after")) << runState->text().toStdString();
		EXPECT_TRUE(runState->text().endsWith("with exit code 0.")) << runState->text().toStdString();
		EXPECT_TRUE(child<QLabel>(start, "labelRunLog")->isVisible());
		EXPECT_TRUE(runOutput->toPlainText().contains("Model initialization complete.")) << runOutput->toPlainText().toStdString();
		// the box shows the solver's last lines
		settle(100);
		QTextCursor end(runOutput->document());
		end.movePosition(QTextCursor::End);
		const QRect lastLine = runOutput->cursorRect(end);
		EXPECT_TRUE(lastLine.top() >= 0 && lastLine.center().y() < runOutput->viewport()->height())
			<< runOutput->cursorRect(end).y() << " in " << runOutput->viewport()->height();
		// no terminal in the test desktop: the lines went to the log dock as well
		if (KorSimulationStartWidget::terminalProgram().isEmpty()) {
			EXPECT_TRUE(terminalCommand.isEmpty());
		}
		const QString log = fileText(projectDir + "/FirstWall/log/screenlog.txt");
		EXPECT_TRUE(log.contains("Critical error") == false) << log.right(3000).toStdString();
		// the generated conditions of the wizard's interfaces are no missing definitions
		EXPECT_FALSE(log.contains("is not defined.")) << log.left(6000).toStdString();
		EXPECT_TRUE(QDir(projectDir + "/FirstWall/results").exists()) << log.right(3000).toStdString();
		EXPECT_NE(window.grab().toImage(), running) << "the finished run looks like the running one";
		pictures.take(&window, "simulation_finished");

		// the assessment report, written as PDF
		onReport = [&](QDialog & preview) {
			settle(500);
			pictures.take(&preview, "assessment_report_fresh");
			// a fresh installation shows no frame yet: the user switches on the ones wanted
			QAbstractButton * outputPage = nullptr;
			for (QAbstractButton * b : preview.findChildren<QAbstractButton *>())
				if (b->text() == "Output data")
					outputPage = b;
			click(outputPage);
			for (const char * frame : { "Project information", "Construction sketch", "Moisture accumulation",
										"Frost assessment", "Mould growth" })
			{
				QCheckBox * box = nullptr;
				for (QCheckBox * b : preview.findChildren<QCheckBox *>())
					if (b->text() == frame)
						box = b;
				ASSERT_NE(box, nullptr) << frame;
				if (!box->isChecked())
					click(box);
				EXPECT_TRUE(box->isChecked()) << frame;
			}
			settle(1000);
			pictures.take(&preview, "assessment_report");
			click(child<QPushButton>(&preview, "pushButtonWritePdf"));
			settle(200);
			pictures.take(&preview, "assessment_report_written");
		};
		QAction * reportAction = window.findChild<QAction *>("actionReportsOutputData");
		ASSERT_NE(reportAction, nullptr);
		ASSERT_TRUE(reportAction->isEnabled());
		reportAction->trigger();
		settle();
		ASSERT_TRUE(QFileInfo(pdfFile).isFile()) << "no PDF written";

		// the project opens again as it was saved, without any question (a question would be
		// declined)
		QStringList questions;
		hooks.questionWithButtons = [&](QWidget *, const QString & title, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton)
		{
			questions << title;
			return QMessageBox::No;
		};
		QAction * openAction = window.findChild<QAction *>("actionFileOpen");
		ASSERT_NE(openAction, nullptr);
		openAction->trigger();
		settle(300);
		ASSERT_TRUE(window.projectHandler().isValid());
		EXPECT_EQ(window.projectHandler().projectFile(), projectFile);
		EXPECT_FALSE(window.projectHandler().isModified());
		pictures.take(&window, "reopened");
		// the wizard writes coordinate outputs, so the project needs no upgrade
		EXPECT_TRUE(questions.isEmpty()) << questions.join(", ").toStdString();
		click(bar->m_toolButtonSave);
		// saving again only moves the time of the last edit
		const QRegularExpression lastEdited("lastEdited=\"[^\"]*\"");
		const QStringList before = QString(savedText).replace(lastEdited, "lastEdited").split('\n');
		const QStringList after = fileText(projectFile).replace(lastEdited, "lastEdited").split('\n');
		for (int i = 0; i < std::min(before.size(), after.size()); ++i)
			if (before[i] != after[i]) {
				ADD_FAILURE() << "line " << i + 1 << " was\n" << before[i].toStdString() << "\nis\n" << after[i].toStdString();
				break;
			}
		EXPECT_EQ(before.size(), after.size());
	}
	QSettings(ORGANIZATION, APPLICATION).clear();

	// the report's text: each assessment with its verdict
	// the PDF keeps the font's ligatures ("fi", "fl") as single characters
	const QString text = pdfText(pdfFile).replace(QChar(0xFB01), "fi").replace(QChar(0xFB02), "fl").simplified();
	EXPECT_TRUE(text.contains("Moisture accumulation check")) << text.toStdString();
	for (const char * heading : { "Check for frost risk", "Check for mould risk at inner surface" })
		EXPECT_TRUE(text.contains(heading)) << heading << "\n" << text.toStdString();
	EXPECT_TRUE(text.contains(QRegularExpression("No risk for moisture accumulation\\.|Risk for moisture accumulation is given\\."))
				|| text.contains("Extend simulation time up to 10 years.")) << text.toStdString();
	EXPECT_TRUE(text.contains(QRegularExpression("Construction fulfils the frost criterion\\."))
				|| text.contains("Construction is sensitive for frost damages.")) << text.toStdString();
	EXPECT_TRUE(text.contains("Mould growth is very unlikely.") || text.contains("Mould growth is possible."))
		<< text.toStdString();
	EXPECT_EQ(fileQuestions.size(), 3) << fileQuestions.join(" | ").toStdString();
	std::cout << "The first project took " << timer.elapsed() / 1000.0 << " s." << std::endl;
}


// ---- the roads after the first project ----

namespace {

/*! A stand-in of the console solver with the solver's files: the log in <root>/log, the restart
	file in <root>/var and a result in <root>/results, the output root being the project path
	without its extension or the one of --output-dir. A run goes on until it is interrupted (and
	then writes its restart file, as Ctrl+C should) while the file "<program>.long" exists, and
	ends at once otherwise; --restart continues from the restart file or fails as the solver does;
	--test-init only initialises. Every line goes to the run box and into the log. */
const char * const STAND_IN_SOLVER = R"(#!/bin/sh
for a in "$@"; do project="$a"; done
root="${project%.*}"
mode=run
for a in "$@"; do
	case "$a" in
		--output-dir=*) root="${a#--output-dir=}" ;;
		--test-init) mode=test ;;
		--restart) mode=restart ;;
	esac
done
mkdir -p "$root/log" "$root/var" "$root/results"
log="$root/log/screenlog.txt"
: > "$log"
say() { echo "$1"; echo "$1" >> "$log"; }
say "Model initialization complete."
case "$mode" in
	test) exit 0 ;;
	restart)
		if [ ! -s "$root/var/restart.bin" ]; then say "Cannot open restart file '$root/var/restart.bin'."; exit 1; fi
		say "Continuing from $(cat "$root/var/restart.bin")." ;;
	run) : > "$root/var/restart.bin" ;;
esac
if [ -e "$0.long" ]; then
	trap 'echo "day 42" > "$root/var/restart.bin"; say "Interrupted: restart file written."; exit 130' INT
	say "Running."
	while :; do sleep 0.05; done
fi
echo "results" > "$root/results/Temperature.d6o"
say "Statistics: 1234 steps"
exit 0
)";

/*! What a road saw: the boxes, the questions, the dialogs and the graphical solver's starts. */
struct RoadRecord {
	QStringList boxes;
	QStringList questions;
	QStringList questionTexts;
	QStringList dialogs;
	QStringList logShown;
	QList<QStringList> detachedStarts;
};

/*! Waits (bounded) while the condition holds. */
void waitWhile(const std::function<bool()> & condition, int ms = 20000) {
	QElapsedTimer waited;
	waited.start();
	while (condition() && waited.elapsed() < ms)
		settle(20);
}

QDateTime modified(const QString & path) {
	return QFileInfo(path).lastModified();
}

/*! The German desktop for a block: the environment, the C library's locale as the application
	object takes it, and the number locale a German system gives before the language is set. */
class DesktopLocale {
public:
	explicit DesktopLocale(bool german) : m_german(german) {
		if (!german)
			return;
		::setenv("LC_ALL", "de_DE.UTF-8", 1);
		::setenv("LANG", "de_DE.UTF-8", 1);
		EXPECT_NE(std::setlocale(LC_ALL, ""), nullptr) << "the locale de_DE.UTF-8 is missing (scripts/install-deps.sh)";
		QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
		// the editor's start-up on this desktop: the language of the system
		Panelo::LanguageHandler::instance().installTranslator("de");
	}
	~DesktopLocale() {
		if (!m_german)
			return;
		::unsetenv("LC_ALL");
		::unsetenv("LANG");
		std::setlocale(LC_ALL, "C");
		Panelo::LanguageHandler::instance().installTranslator("en");
	}
private:
	bool m_german;
};

} // namespace


// A table of the roads a user takes after the first project, each on an English and on a German
// desktop, in a folder with a blank and an umlaut: a second project with File > New while one is
// open, reopening, saving unchanged, stopping and continuing a run, testing the set-up after a
// stopped run, the graphical solver after the console's close box was ticked, another project
// opened after a run, and Quit during a run. Each road checks the project files, var/, the run box
// and the boxes shown. The console solver is a stand-in with the solver's files.
TEST(KorFirstProjectScreenshots, RoadsAfterTheFirstProject) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "the roads run on a virtual X server only";
	KorResources::init();
	const QString root = QDir(QString(KORVINA_SCREENSHOT_DIR) + "/../project_roads").absolutePath();
	QDir(root).removeRecursively();
	const QString install = root + "/install";
	QDir().mkpath(install);
	for (const char * program : { "/KorvinaSolver", "/KorvinaSolverUI" }) {
		QFile solver(install + program);
		ASSERT_TRUE(solver.open(QIODevice::WriteOnly));
		solver.write(STAND_IN_SOLVER);
		solver.close();
		solver.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
	}
	const QString longRunMarker = install + "/KorvinaSolver.long";
	auto longRuns = [&](bool on) {
		if (on)
			QFile(longRunMarker).open(QIODevice::WriteOnly);
		else
			QFile::remove(longRunMarker);
	};

	struct Road {
		const char * name;
		std::function<void(KorMainWindow &, const QString & project, RoadRecord &, Pictures &, const QString & tag)> walk;
	};
	KorSimulationStartWidget * start = nullptr;
	QString runRequestAnswer;
	std::function<void(QDialog &)> onWizard, onMaterialDB;

	// the project of a road: Wall1D copied into its folder
	auto copyWall1D = [&](const QString & dir) {
		QDir().mkpath(dir + "/materials");
		const QDir source(QString(KORVINA_SOURCE_DIR) + "/examples/Wall1D");
		QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
		while (it.hasNext()) {
			const QString file = it.next();
			const QString target = dir + "/" + source.relativeFilePath(file);
			QDir().mkpath(QFileInfo(target).absolutePath());
			QFile::copy(file, target);
		}
		return dir + "/Wall1D.k6p";
	};
	auto runState = [&]() { return child<QLabel>(start, "labelRunState")->text(); };
	auto startRun = [&](KorMainWindow & window) {
		click(window.findChild<KorButtonBar *>()->m_toolButtonSimulation);
		click(child<QRadioButton>(start, "radioButtonConsoleSolver"));
		click(child<QAbstractButton>(start, "pushButtonStart"));
	};
	auto waitForEnd = [&]() { waitWhile([&] { return start->isRunning(); }); };
	auto waitForOutput = [&](const QString & line) {
		waitWhile([&] { return !child<QPlainTextEdit>(start, "plainTextEditRunOutput")->toPlainText().contains(line); });
	};

	const Road roads[] = {
		{ "second_project_while_one_is_open", [&](KorMainWindow & window, const QString & project, RoadRecord & rec,
												 Pictures & pictures, const QString & tag) {
			const std::size_t materials = window.projectHandler().project().m_materials.m_materials.size();
			const QString before = fileText(project);
			bool reachedGeometry = false;
			onMaterialDB = [&](QDialog & db) {
				QLineEdit * name = child<QLineEdit>(&db, "lineEditName");
				name->setFocus();
				QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
				QTest::keyClicks(name, "Solid brick");
				settle();
				QTableView * table = child<QTableView>(&db, "tableViewMaterialDB");
				QModelIndex meant;
				for (int row = 0; row < table->model()->rowCount(); ++row)
					for (int column = 0; column < table->model()->columnCount(); ++column)
						if (table->model()->index(row, column).data().toString() == "Solid brick")
							meant = table->model()->index(row, column);
				ASSERT_TRUE(meant.isValid());
				QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(meant).center());
				settle();
				click(child<QPushButton>(&db, "pushButtonImport"));
				pictures.take(&db, tag + "_database_imported");
				click(child<QPushButton>(&db, "pushButtonClose"));
			};
			onWizard = [&](QDialog & dialog) {
				KorNewProjectWizardDialog & wizard = static_cast<KorNewProjectWizardDialog &>(dialog);
				QAbstractButton * next = wizard.button(QWizard::NextButton);
				for (int i = 0; i < 4 && wizard.currentPage() != wizard.materialsPage(); ++i)
					click(next);
				ASSERT_EQ(wizard.currentPage(), wizard.materialsPage());
				click(child<QAbstractButton>(wizard.materialsPage(), "pushButtonOpenMaterialDB"));
				// the import is the assistant's: its list has the brick and Next is offered
				QTableWidget * list = child<QTableWidget>(wizard.materialsPage(), "tableWidgetMaterials");
				EXPECT_EQ(list->rowCount(), 1);
				pictures.take(&wizard, tag + "_wizard_materials");
				ASSERT_TRUE(next->isEnabled());
				click(next);
				ASSERT_EQ(wizard.currentPage(), wizard.geometryPage());
				reachedGeometry = true;
				// the layer thickness as typed, with a decimal point, whatever the desktop's language
				QTableWidget * layers = child<QTableWidget>(wizard.geometryPage(), "tableWidgetLayers");
				ASSERT_GT(layers->rowCount(), 0);
				editLayerThickness(layers, 0, "0.015");
				EXPECT_EQ(layers->item(0, 0)->text(), "0.015");
				openCellEditor(layers, 0, 0);
				QLineEdit * editor = layers->viewport()->findChild<QLineEdit *>();
				ASSERT_NE(editor, nullptr);
				EXPECT_EQ(editor->text(), "0.015");
				QTest::keyClick(editor, Qt::Key_Escape);
				pictures.take(&wizard, tag + "_wizard_geometry");
			};
			window.findChild<QAction *>("actionFileNew")->trigger();
			settle(200);
			EXPECT_TRUE(reachedGeometry);
			// the open project is as it was
			EXPECT_EQ(window.projectHandler().projectFile(), project);
			EXPECT_FALSE(window.projectHandler().isModified());
			EXPECT_EQ(window.projectHandler().project().m_materials.m_materials.size(), materials);
			EXPECT_EQ(fileText(project), before);
			EXPECT_FALSE(rec.dialogs.contains("KorMaterialReferenceEditDialog")) << rec.dialogs.join(", ").toStdString();
		} },
		{ "reopen", [&](KorMainWindow & window, const QString & project, RoadRecord & rec, Pictures & pictures,
						const QString & tag) {
			const QDateTime before = modified(project);
			window.findChild<QAction *>("actionFileOpen")->trigger();
			settle(300);
			EXPECT_EQ(window.projectHandler().projectFile(), project);
			EXPECT_FALSE(window.projectHandler().isModified());
			EXPECT_EQ(modified(project), before);
			EXPECT_TRUE(rec.questions.isEmpty()) << rec.questions.join(", ").toStdString();
			pictures.take(&window, tag + "_reopened");
		} },
		{ "save_unchanged_after_a_run", [&](KorMainWindow & window, const QString & project, RoadRecord & rec,
											Pictures & pictures, const QString & tag) {
			startRun(window);
			waitForEnd();
			EXPECT_TRUE(runState().endsWith("with exit code 0.")) << runState().toStdString();
			const QString result = QFileInfo(project).path() + "/Wall1D/results/Temperature.d6o";
			ASSERT_TRUE(QFileInfo(result).isFile());
			const QDateTime before = modified(project);
			const QString text = fileText(project);
			settle(1100);	// a file written now would carry a later time
			click(window.findChild<KorButtonBar *>()->m_toolButtonSave);
			window.findChild<QAction *>("actionFileCreateVariant")->trigger();
			settle(200);
			EXPECT_TRUE(rec.dialogs.contains("KorCreateVariantDialog")) << rec.dialogs.join(", ").toStdString();
			// the project file is not rewritten: the results stay younger than the project
			EXPECT_EQ(modified(project), before);
			EXPECT_EQ(fileText(project), text);
			EXPECT_FALSE(modified(result) < modified(project));
			pictures.take(&window, tag + "_saved_unchanged");
		} },
		{ "stop_and_continue", [&](KorMainWindow & window, const QString & project, RoadRecord &, Pictures & pictures,
								   const QString & tag) {
			longRuns(true);
			startRun(window);
			waitForOutput("Running.");
			ASSERT_TRUE(start->isRunning());
			EXPECT_TRUE(child<QPushButton>(start, "pushButtonStopRun")->isVisible());
			pictures.take(&window, tag + "_running");
			click(child<QPushButton>(start, "pushButtonStopRun"));
			waitForEnd();
			const QString restart = QFileInfo(project).path() + "/Wall1D/var/restart.bin";
			EXPECT_EQ(fileText(restart), "day 42\n");
			EXPECT_TRUE(runState().contains("was stopped by the user after")
				&& runState().endsWith("it can be continued from its last check point.")) << runState().toStdString();
			pictures.take(&window, tag + "_stopped");
			longRuns(false);
			runRequestAnswer = "pushButtonContinue";
			click(child<QAbstractButton>(start, "pushButtonStart"));
			waitForEnd();
			EXPECT_TRUE(child<QPlainTextEdit>(start, "plainTextEditRunOutput")->toPlainText().contains("Continuing from day 42."))
				<< child<QPlainTextEdit>(start, "plainTextEditRunOutput")->toPlainText().toStdString();
			EXPECT_TRUE(runState().endsWith("with exit code 0.")) << runState().toStdString();
			pictures.take(&window, tag + "_continued");
		} },
		{ "test_set_up_after_a_stopped_run", [&](KorMainWindow & window, const QString & project, RoadRecord & rec,
												 Pictures & pictures, const QString & tag) {
			longRuns(true);
			startRun(window);
			waitForOutput("Running.");
			click(child<QPushButton>(start, "pushButtonStopRun"));
			waitForEnd();
			longRuns(false);
			const QString output = QFileInfo(project).path() + "/Wall1D";
			const QString log = fileText(output + "/log/screenlog.txt");
			click(child<QAbstractButton>(start, "toolButtonTestInit"));
			waitForEnd();
			EXPECT_TRUE(runState().endsWith("with exit code 0.")) << runState().toStdString();
			// the stopped run's files are untouched; the test wrote its own
			EXPECT_EQ(fileText(output + "/var/restart.bin"), "day 42\n");
			EXPECT_EQ(fileText(output + "/log/screenlog.txt"), log);
			EXPECT_TRUE(QFileInfo(output + "/test-init/log/screenlog.txt").isFile());
			pictures.take(&window, tag + "_tested");
			runRequestAnswer = "pushButtonContinue";
			click(child<QAbstractButton>(start, "pushButtonStart"));
			waitForEnd();
			EXPECT_TRUE(child<QPlainTextEdit>(start, "plainTextEditRunOutput")->toPlainText().contains("Continuing from day 42."));
			EXPECT_TRUE(rec.boxes.isEmpty()) << rec.boxes.join("\n").toStdString();
		} },
		{ "graphical_solver_after_the_console_close_box", [&](KorMainWindow & window, const QString &, RoadRecord & rec,
															  Pictures & pictures, const QString & tag) {
			click(window.findChild<KorButtonBar *>()->m_toolButtonSimulation);
			click(child<QRadioButton>(start, "radioButtonConsoleSolver"));
			click(child<QCheckBox>(start, "checkBoxCloseOnExit"));
			click(child<QRadioButton>(start, "radioButtonGraphicalSolver"));
			EXPECT_FALSE(child<QLineEdit>(start, "lineEditCmdLine")->text().contains("--close-on-exit"));
			click(child<QAbstractButton>(start, "pushButtonStart"));
			ASSERT_EQ(rec.detachedStarts.size(), 1);
			EXPECT_EQ(QFileInfo(rec.detachedStarts[0].front()).fileName(), "KorvinaSolverUI");
			EXPECT_FALSE(rec.detachedStarts[0].contains("--close-on-exit"));
			EXPECT_FALSE(rec.detachedStarts[0].contains("-x"));
			EXPECT_EQ(runState(), QString("The graphical solver is running this project (process %1): it shows the run "
				"in its own window.").arg(QCoreApplication::applicationPid()));
			// no second run on the project while it goes
			EXPECT_FALSE(child<QAbstractButton>(start, "pushButtonStart")->isEnabled());
			pictures.take(&window, tag + "_graphical_solver");
		} },
		{ "another_project_after_a_run", [&](KorMainWindow & window, const QString & project, RoadRecord & rec,
											 Pictures & pictures, const QString & tag) {
			startRun(window);
			waitForEnd();
			EXPECT_TRUE(child<QLabel>(start, "labelRunLog")->isVisible());
			const QString other = copyWall1D(QFileInfo(project).path() + "/zweites Projekt");
			window.projectHandler().loadProject(&window, other, false);
			settle(200);
			ASSERT_EQ(window.projectHandler().projectFile(), other);
			EXPECT_EQ(runState(), "No simulation started yet.");
			EXPECT_FALSE(child<QPlainTextEdit>(start, "plainTextEditRunOutput")->isVisible());
			EXPECT_FALSE(child<QLabel>(start, "labelRunLog")->isVisible());
			pictures.take(&window, tag + "_other_project");
			QDir().mkpath(QFileInfo(other).path() + "/Wall1D/log");
			QFile log(QFileInfo(other).path() + "/Wall1D/log/screenlog.txt");
			ASSERT_TRUE(log.open(QIODevice::WriteOnly));
			log.write("the second project's log\n");
			log.close();
			click(child<QPushButton>(start, "pushButtonShowScreenLog"));
			EXPECT_TRUE(rec.logShown.join("").contains("the second project's log")) << rec.logShown.join("").toStdString();
		} },
		{ "quit_during_a_run", [&](KorMainWindow & window, const QString & project, RoadRecord & rec, Pictures & pictures,
								   const QString & tag) {
			longRuns(true);
			startRun(window);
			waitForOutput("Running.");
			// declined: the editor stays and so does the run
			window.findChild<QAction *>("actionFileQuit")->trigger();
			settle();
			ASSERT_EQ(rec.questions.size(), 1);
			// the question says whether the run can be continued: no check point yet
			EXPECT_TRUE(rec.questionTexts[0].contains("has not written a check point yet")) << rec.questionTexts[0].toStdString();
			EXPECT_TRUE(window.isVisible());
			EXPECT_TRUE(start->isRunning());
			pictures.take(&window, tag + "_quit_declined");
			// a check point written by the run in the meantime
			{
				QFile restart(QFileInfo(project).path() + "/Wall1D/var/restart.bin");
				ASSERT_TRUE(restart.open(QIODevice::WriteOnly));
				restart.write("day 7\n");
			}
			// confirmed: the run is stopped with its restart file, the editor closes
			window.findChild<QAction *>("actionFileQuit")->trigger();
			settle();
			longRuns(false);
			EXPECT_EQ(rec.questions.size(), 2);
			EXPECT_TRUE(rec.questionTexts.value(1).contains("can be continued later from the last check point"))
				<< rec.questionTexts.value(1).toStdString();
			EXPECT_FALSE(start->isRunning());
			EXPECT_FALSE(window.isVisible());
			EXPECT_EQ(fileText(QFileInfo(project).path() + "/Wall1D/var/restart.bin"), "day 42\n");
		} },
	};

	for (const bool german : { false, true }) {
		for (const Road & road : roads) {
			const QString tag = QString(road.name) + (german ? "_de" : "");
			SCOPED_TRACE(tag.toStdString());
			DesktopLocale desktop(german);
			EXPECT_EQ(QLocale().decimalPoint(), QChar('.'));
			const QString project = copyWall1D(root + "/" + (german ? QString::fromUtf8("Straße ") : QString("road "))
				+ road.name + QString::fromUtf8(" Ü"));
			RoadRecord rec;
			Pictures pictures;
			Panelo::Dialogs::Hooks & hooks = Panelo::Dialogs::hooks();
			const Panelo::Dialogs::Hooks saved = hooks;
			hooks.critical = [&](QWidget *, const QString & title, const QString & text) { rec.boxes << title + "|" + text; };
			hooks.information = hooks.critical;
			hooks.getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &, QFileDialog::Options) {
				return project;
			};
			hooks.question = [&](QWidget *, const QString & title, const QString & text) {
				rec.questions << title;
				rec.questionTexts << text;
				return rec.questions.size() > 1;
			};
			hooks.questionWithButtons = [&](QWidget *, const QString & title, const QString &,
				QMessageBox::StandardButtons, QMessageBox::StandardButton)
			{
				// the example's outputs are offered an upgrade whenever it is read: declined, not counted
				if (title != "Project Data Upgrade")
					rec.questions << title;
				return QMessageBox::No;
			};
			hooks.exec = [&](QDialog & dialog) {
				rec.dialogs << dialog.metaObject()->className();
				dialog.show();
				settle(100);
				if (qobject_cast<KorNewProjectWizardDialog *>(&dialog) != nullptr && onWizard)
					onWizard(dialog);
				else if (qobject_cast<KorMaterialDBWidget *>(&dialog) != nullptr && onMaterialDB)
					onMaterialDB(dialog);
				else if (rec.dialogs.back() == "KorSimulationRunRequestDialog") {
					QToolButton * answer = dialog.findChild<QToolButton *>(runRequestAnswer);
					EXPECT_NE(answer, nullptr) << runRequestAnswer.toStdString();
					if (answer != nullptr)
						answer->click();
				}
				else if (rec.dialogs.back() == "KorLogFileDialog") {
					for (const QPlainTextEdit * e : dialog.findChildren<QPlainTextEdit *>())
						rec.logShown << e->toPlainText();
					for (const QTextEdit * e : dialog.findChildren<QTextEdit *>())
						rec.logShown << e->toPlainText();
				}
				else if (rec.dialogs.back() != "KorCreateVariantDialog")
					ADD_FAILURE() << "unexpected dialog " << rec.dialogs.back().toStdString();
				if (dialog.isVisible())
					dialog.reject();
				return dialog.result();
			};
			Panelo::ProcessStarter::setStartFunction([](const QString &, const QStringList &) { return true; });
			Panelo::ProcessStarter::setStartWithIdFunction(
				[&](const QString & program, const QStringList & arguments, qint64 & processId) {
					rec.detachedStarts << (QStringList() << program << arguments);
					// a process that runs for the rest of the road stands in for the graphical solver
					processId = QCoreApplication::applicationPid();
					return true;
				});
			onWizard = nullptr;
			onMaterialDB = nullptr;
			runRequestAnswer.clear();
			longRuns(false);
			{
				QSettings(ORGANIZATION, APPLICATION).clear();
				KorSettings settings(ORGANIZATION, APPLICATION);
				settings.setDefaults();
				settings.read();
				settings.m_directories[KorSettings::InstallDirectory] = install;
				settings.m_installDir = install;
				KorMainWindow window;
				window.resize(1366, 768);
				window.show();
				settle(200);
				window.projectHandler().loadProject(&window, project, false);
				settle(200);
				ASSERT_EQ(window.projectHandler().projectFile(), project);
				start = window.findChild<KorSimulationStartWidget *>();
				ASSERT_NE(start, nullptr);
				road.walk(window, project, rec, pictures, tag);
				if (start->isRunning())
					start->stopRunAndWait(10000);
				// the boxes a road shows are its own; none is expected
				EXPECT_TRUE(rec.boxes.isEmpty()) << rec.boxes.join("\n").toStdString();
				if (window.isVisible()) {
					hooks.questionWithButtons = [](QWidget *, const QString &, const QString &,
						QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::No; };
					window.close();
				}
			}
			QSettings(ORGANIZATION, APPLICATION).clear();
			Panelo::ProcessStarter::setStartFunction(Panelo::ProcessStarter::StartFunction());
			Panelo::ProcessStarter::setStartWithIdFunction(Panelo::ProcessStarter::StartWithIdFunction());
			hooks = saved;
		}
	}
	longRuns(false);
}
