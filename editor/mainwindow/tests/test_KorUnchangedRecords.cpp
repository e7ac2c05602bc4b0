// A user who opens a stored record in its editor and presses OK without touching anything must
// find the project and every material file as they were. One table: each editor dialog, opened
// on every record of the bundled examples and of the model's test projects through the project
// handler, as the editor does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStringList>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/Interval.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <KORVINA/Schedule.h>
#include <KORVINA/SolverSettings.h>
#include <Panelo/Dialogs.h>
#include <PORA/Material.h>
#include <ZEK/Exception.h>
#include <ZEK/QuantityManager.h>

#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/SolverRun.h>

#include "core/tests/EditorTestAppInterface.h"
#include "EditorTestPaths.h"
#include "KorBoundaryConditionEditDialog.h"
#include "KorClimateConditionEditDialog.h"
#include "KorContactConditionEditDialog.h"
#include "KorFieldConditionEditDialog.h"
#include "KorGuiUtils.h"
#include "KorInitialConditionEditDialog.h"
#include "KorInterfaceEditDialog.h"
#include "KorMaterialEditDialog.h"
#include "KorOutputEditDialog.h"
#include "KorProjectHandler.h"
#include "KorProjectInformationEditWidget.h"
#include "KorProjectPropertiesView.h"
#include "KorResources.h"
#include "KorSaltModelOptionsDialog.h"
#include "KorScheduleEditDialog.h"
#include "KorSimulationModelOptions.h"
#include "KorSimulationPerformanceOptions.h"
#include "KorSimulationSolverOptions.h"
#include "KorSettings.h"
#include "KorUndoInit.h"
#include "KorUndoModifyBoundaryCond.h"
#include "KorUndoModifyClimateCond.h"
#include "KorUndoModifyContactCond.h"
#include "KorUndoModifyFieldCond.h"
#include "KorUndoModifyInitialCond.h"
#include "KorUndoModifyInterface.h"
#include "KorUndoModifyOutput.h"
#include "KorUndoModifyOutputGrid.h"
#include "KorUndoModifySchedule.h"
#include "KorVOCModelOptionsDialog.h"
#include "MainWindowTestEnvironment.h"

namespace fs = std::filesystem;

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorUnchangedRecords";

/*! A project of the source tree: its folder (copied whole) and the project file in it; with
	m_schedules the project gets two schedules first, saved by the editor (no fixture has one). */
struct ProjectCase {
	const char *	m_dir;
	const char *	m_file;
	bool			m_schedules = false;
	/*! Changes the copied project file before it is opened (nullptr: none). */
	void			(*m_prepare)(const fs::path & projectFile) = nullptr;
};

/*! The pipe collectors of the project with a model fraction that none of the page's steps hits. */
void pipeFractionOfSixTenths(const fs::path & projectFile) {
	KORVINA::Project p;
	p.readXML(ZEK::Path(projectFile.string()));
	for (KORVINA::BoundaryCond & bc : p.m_conditions.m_boundaryConditions)
		if (bc.m_kind == KORVINA::BoundaryCond::BK_PipeCollectorModel)
			bc.m_para[KORVINA::BoundaryCond::BP_PipeCollectorModelFraction] = ZEK::Parameter("PipeCollectorModelFraction", 0.6, "---");
	p.writeXML(projectFile.string(), false);
}

/*! Settings that the pages show rounded and a plain description with markup characters. */
void awkwardSettings(const fs::path & projectFile) {
	KORVINA::Project p;
	p.readXML(ZEK::Path(projectFile.string()));
	p.m_description = "U < 0.24 W/m2K & RH > 80 %";
	p.m_init.m_interval.m_para[KORVINA::Interval::IP_START] = ZEK::Parameter("Start", 1.1144755, "h");
	p.m_init.m_solverSettings.m_para[KORVINA::SolverSettings::P_RelTol] = ZEK::Parameter("RelTol", 1.0 / 30000, "---");
	p.m_init.m_solverSettings.m_para[KORVINA::SolverSettings::P_MaxTimeStep] = ZEK::Parameter("MaxTimeStep", 30.0000001, "min");
	p.m_init.m_defaultInitialCondition[KORVINA::Init::DIC_DefaultTemperature] =
		ZEK::Parameter("DefaultTemperature", 20.0000001, "C");
	for (KORVINA::Interface & i : p.m_conditions.m_interfaces)
		if (!i.m_para[KORVINA::Interface::IP_Inclination].name.empty())
			i.m_para[KORVINA::Interface::IP_Inclination] = ZEK::Parameter("Inclination", 89.9999997, "Deg");
	p.writeXML(projectFile.string(), false);
}

/*! A location that the form shows rounded and a climate file behind a placeholder of the project's own. */
void awkwardLocation(const fs::path & projectFile) {
	KORVINA::Project p;
	p.readXML(ZEK::Path(projectFile.string()));
	fs::create_directories(projectFile.parent_path() / "own");
	fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/WallHM/climate/SampleTown.wac",
		projectFile.parent_path() / "own/SampleTown.wac");
	p.m_placeholders["Own Stuff"] = ZEK::Path((projectFile.parent_path() / "own").string());
	p.m_init.m_climateDataFilePath = ZEK::Path("${Own Stuff}/SampleTown.wac");
	p.m_init.m_para[KORVINA::Init::P_Albedo] = ZEK::Parameter("Albedo", 0.123456789, "---");
	p.writeXML(projectFile.string(), false);
}

const ProjectCase PROJECTS[] = {
	{ "examples/Wall1D",					"Wall1D.k6p" },
	{ "examples/WallHM",					"WallHM.k6p" },
	{ "model/tests/data",					"out_wall.k6p" },
	{ "model/tests/data",					"field_foilwall.k6p" },
	{ "model/tests/data",					"field_closedwall.k6p" },
	{ "model/tests/data",					"salt_wall.k6p" },
	{ "model/tests/data",					"air_wall.k6p" },
	{ "model/tests/data",					"Wall1D.k6p" },
	{ "model/tests/data/singlebalance",		"sources_wall.k6p" },
	{ "model/tests/data/shortwave",			"sw_wall.k6p" },
	{ "editor/importexport/tests/data/fmu",	"PipeWall.k6p" },
	{ "examples/WallHM",					"WallHM.k6p", true },
	{ "editor/importexport/tests/data/fmu",	"PipeWall.k6p", false, pipeFractionOfSixTenths },
	{ "examples/WallHM",					"WallHM.k6p", false, awkwardSettings },
	{ "examples/Wall1D",					"Wall1D.k6p", false, awkwardLocation }
};

/*! Two schedules: a heating period of start and duration or end, and an open-ended one (duration 0). */
std::vector<KORVINA::Schedule> schedules() {
	KORVINA::Schedule heating;
	heating.m_name = "Heating";
	KORVINA::Interval winter;
	winter.m_para[KORVINA::Interval::IP_START] = ZEK::Parameter("Start", 0, "d");
	winter.m_para[KORVINA::Interval::IP_DURATION] = ZEK::Parameter("Duration", 90, "d");
	KORVINA::Interval autumn;
	autumn.m_para[KORVINA::Interval::IP_START] = ZEK::Parameter("Start", 273, "d");
	autumn.m_para[KORVINA::Interval::IP_END] = ZEK::Parameter("End", 365, "d");
	heating.m_intervals = { winter, autumn };
	KORVINA::Schedule later;
	later.m_name = "Later";
	KORVINA::Interval open;
	open.m_para[KORVINA::Interval::IP_START] = ZEK::Parameter("Start", 2, "a");
	open.m_para[KORVINA::Interval::IP_DURATION] = ZEK::Parameter("Duration", 0, "d");
	later.m_intervals = { open };
	return { heating, later };
}

/*! A stored record that its editor rightly refuses as it is, with the message it shows. */
struct Refusal {
	const char *	m_file;
	const char *	m_kind;
	size_t			m_index;
	const char *	m_box;		// "title|text"
};

const Refusal REFUSALS[] = {
	// imposed rain flux of a moisture-only test project: without a humidity reference, which the
	// rain page (and the rain enthalpy of a heat and moisture run) needs
	{ "sources_wall.k6p", "boundary condition", 2, "Invalid climate condition|For 'Relative humidity': A climate "
	  "condition is required. Please select a climate condition or enter a constant value." },
};

const Refusal * refusal(const char * file, const char * kind, size_t index) {
	for (const Refusal & r : REFUSALS)
		if (std::string(r.m_file) == file && std::string(r.m_kind) == kind && r.m_index == index)
			return &r;
	return nullptr;
}

std::string fileContents(const fs::path & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

QString q(const std::string & s) { return QString::fromStdString(s); }

/*! The lines that differ between two texts ("-" before, "+" after), for a readable failure. */
std::string changedLines(const std::string & before, const std::string & after) {
	const auto lines = [](const std::string & text) {
		std::vector<std::string> result;
		std::istringstream in(text);
		for (std::string line; std::getline(in, line);)
			result.push_back(line);
		return result;
	};
	const std::vector<std::string> a = lines(before);
	const std::vector<std::string> b = lines(after);
	std::string diff;
	size_t i = 0, j = 0;
	while (i < a.size() || j < b.size()) {
		if (i < a.size() && j < b.size() && a[i] == b[j]) {
			++i;
			++j;
			continue;
		}
		// resynchronise on the next line of the one side that the other side has
		size_t skipA = i, skipB = j;
		while (skipB < b.size() && (i >= a.size() || b[skipB] != a[i]))
			++skipB;
		while (skipA < a.size() && (j >= b.size() || a[skipA] != b[j]))
			++skipA;
		if (skipB - j <= skipA - i && skipB < b.size()) {
			for (; j < skipB; ++j)
				diff += "+ " + b[j] + "\n";
		}
		else if (skipA < a.size()) {
			for (; i < skipA; ++i)
				diff += "- " + a[i] + "\n";
		}
		else {
			if (i < a.size())
				diff += "- " + a[i++] + "\n";
			if (j < b.size())
				diff += "+ " + b[j++] + "\n";
		}
	}
	return diff;
}

/*! When set, pressOk first clicks into every field of the dialog and leaves it without typing. */
bool g_leaveEveryField = false;

/*! The field-leaving sweeps take long: CI runs a seeded part of them (KORVINA_SWEEP_SEED, default
	0), KORVINA_FULL_SWEEP=1 runs all. True when the item of that index is in the part. */
bool inSweepSample(size_t index) {
	if (const char * full = std::getenv("KORVINA_FULL_SWEEP"))
		if (std::string(full) == "1")
			return true;
	const char * seedText = std::getenv("KORVINA_SWEEP_SEED");
	const size_t seed = seedText != nullptr ? static_cast<size_t>(std::strtoul(seedText, nullptr, 10)) : 0;
	return (index + seed) % 3 == 0;
}

/*! Every field the user can type into, as the dialog or page holds them (spin boxes through their line
	edits), clicked into and left again without typing. */
int leaveEveryField(QWidget & dialog) {
	QApplication::setActiveWindow(&dialog);
	QApplication::processEvents();
	int fields = 0;
	for (QWidget * w : dialog.findChildren<QWidget *>()) {
		if (qobject_cast<QLineEdit *>(w) == nullptr && qobject_cast<QTextEdit *>(w) == nullptr
			&& qobject_cast<QPlainTextEdit *>(w) == nullptr)
			continue;
		if (!w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
			continue;
		w->setFocus(Qt::MouseFocusReason);
		QApplication::processEvents();
		w->clearFocus();
		QApplication::processEvents();
		++fields;
	}
	return fields;
}

/*! Presses OK of the dialog as a user does; an OK that is missing or disabled is a failure. */
int pressOk(QDialog & dialog) {
	dialog.show();
	QApplication::processEvents();
	if (g_leaveEveryField)
		leaveEveryField(dialog);
	QPushButton * ok = nullptr;
	for (QDialogButtonBox * box : dialog.findChildren<QDialogButtonBox *>()) {
		if (box->button(QDialogButtonBox::Ok) != nullptr && box->window() == &dialog) {
			ok = box->button(QDialogButtonBox::Ok);
			break;
		}
	}
	if (ok == nullptr || !ok->isEnabled()) {
		ADD_FAILURE() << dialog.objectName().toStdString() << " " << dialog.windowTitle().toStdString()
					  << ": no enabled OK button";
		dialog.reject();
		return QDialog::Rejected;
	}
	ok->click();
	QApplication::processEvents();
	const int result = dialog.result();
	dialog.hide();
	return result;
}

/*! One kind of record with its editor: how many the project has, and one edit accepted unchanged
	(the edited copy goes back into the project through the undo command the list pushes). */
struct RecordKind {
	const char *								m_name;
	std::function<size_t(const KORVINA::Project &)>	m_count;
	std::function<bool(KORVINA::Project &, size_t)>	m_editUnchanged;
};

template <typename Dialog, typename Command, typename Record>
bool editCopy(std::vector<Record> & records, size_t i) {
	Dialog dialog(nullptr);
	Record copy = records[i];
	if (!dialog.edit(copy, static_cast<int>(i)))
		return false;
	Command::createUndoAction(static_cast<unsigned int>(i), copy);
	return true;
}

const std::vector<RecordKind> & recordKinds() {
	static const std::vector<RecordKind> kinds = {
		{ "climate condition",
			[](const KORVINA::Project & p) { return p.m_conditions.m_climateConditions.size(); },
			[](KORVINA::Project & p, size_t i) {
				return editCopy<KorClimateConditionEditDialog, KorUndoModifyClimateCond>(p.m_conditions.m_climateConditions, i); } },
		{ "boundary condition",
			[](const KORVINA::Project & p) { return p.m_conditions.m_boundaryConditions.size(); },
			[](KORVINA::Project & p, size_t i) {
				return editCopy<KorBoundaryConditionEditDialog, KorUndoModifyBoundaryCond>(p.m_conditions.m_boundaryConditions, i); } },
		{ "field condition",
			[](const KORVINA::Project & p) { return p.m_conditions.m_fieldConditions.size(); },
			[](KORVINA::Project & p, size_t i) {
				return editCopy<KorFieldConditionEditDialog, KorUndoModifyFieldCond>(p.m_conditions.m_fieldConditions, i); } },
		{ "contact condition",
			[](const KORVINA::Project & p) { return p.m_conditions.m_contactConditions.size(); },
			[](KORVINA::Project & p, size_t i) {
				return editCopy<KorContactConditionEditDialog, KorUndoModifyContactCond>(p.m_conditions.m_contactConditions, i); } },
		{ "initial condition",
			[](const KORVINA::Project & p) { return p.m_conditions.m_initialConditions.size(); },
			[](KORVINA::Project & p, size_t i) {
				return editCopy<KorInitialConditionEditDialog, KorUndoModifyInitialCond>(p.m_conditions.m_initialConditions, i); } },
		{ "interface",
			[](const KORVINA::Project & p) { return p.m_conditions.m_interfaces.size(); },
			[](KORVINA::Project & p, size_t i) {
				return editCopy<KorInterfaceEditDialog, KorUndoModifyInterface>(p.m_conditions.m_interfaces, i); } },
		{ "output",
			[](const KORVINA::Project & p) { return p.m_outputs.m_outputFiles.size(); },
			[](KORVINA::Project & p, size_t i) {
				return editCopy<KorOutputEditDialog, KorUndoModifyOutput>(p.m_outputs.m_outputFiles, i); } },
		{ "output grid",
			[](const KORVINA::Project & p) { return p.m_outputs.m_grids.size(); },
			[](KORVINA::Project & p, size_t i) {
				KorScheduleEditDialog dialog(nullptr);
				KORVINA::OutputGrid copy = p.m_outputs.m_grids[i];
				if (!dialog.editOutputGrid(copy, static_cast<int>(i)))
					return false;
				KorUndoModifyOutputGrid::createUndoAction(static_cast<unsigned int>(i), copy);
				return true; } },
		{ "schedule",
			[](const KORVINA::Project & p) { return p.m_conditions.m_schedules.size(); },
			[](KORVINA::Project & p, size_t i) {
				KorScheduleEditDialog dialog(nullptr);
				KORVINA::Schedule copy = p.m_conditions.m_schedules[i];
				if (!dialog.editSchedule(copy, static_cast<int>(i)))
					return false;
				KorUndoModifySchedule::createUndoAction(static_cast<unsigned int>(i), copy);
				return true; } },
		{ "salt model options",
			[](const KORVINA::Project & p) { return p.m_init.m_modelSettingsSalt.m_saltDatabase.str().empty() ? 0u : 1u; },
			[](KORVINA::Project & p, size_t) {
				KorSaltModelOptionsDialog dialog(nullptr);
				KORVINA::ModelSettingsSalt copy = p.m_init.m_modelSettingsSalt;
				if (dialog.edit(copy) != QDialog::Accepted)
					return false;
				KORVINA::Init init = p.m_init;
				init.m_modelSettingsSalt = copy;
				KorUndoInit::createUndoAction("Salt model options", init);
				return true; } },
		{ "VOC model options",
			[](const KORVINA::Project & p) { return p.m_init.m_modelSettingsVOC.m_vocDatabase.str().empty() ? 0u : 1u; },
			[](KORVINA::Project & p, size_t) {
				KorVOCModelOptionsDialog dialog(nullptr);
				KORVINA::ModelSettingsVOC copy = p.m_init.m_modelSettingsVOC;
				if (dialog.edit(copy) != QDialog::Accepted)
					return false;
				KORVINA::Init init = p.m_init;
				init.m_modelSettingsVOC = copy;
				KorUndoInit::createUndoAction("VOC model options", init);
				return true; } }
	};
	return kinds;
}


class UnchangedRecordsTest : public ::testing::TestWithParam<ProjectCase> {
protected:
	static void SetUpTestSuite() { KorResources::init(); }

	void SetUp() override {
		m_settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
		// the quantities that the program reads at start-up, for the output dialog
		m_settings->m_quantityManager.read(ZEK::QuantityManager::builtInQuantityList());
		m_handler.reset(new KorProjectHandler);
		m_handler->setClock([]() { return QDateTime(QDate(2026, 3, 2), QTime(9, 5, 7)); });
		MainWindowTest::declineDataUpgrade();
		m_previousExec = Panelo::Dialogs::hooks().exec;
		m_previousCritical = Panelo::Dialogs::hooks().critical;
		Panelo::Dialogs::hooks().exec = pressOk;
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + "|" + text;
		};
	}
	void TearDown() override {
		Panelo::Dialogs::hooks().exec = m_previousExec;
		Panelo::Dialogs::hooks().critical = m_previousCritical;
		m_handler.reset();
		m_settings.reset();
		QSettings(ORGANIZATION, APPLICATION).clear();
	}

	/*! The project's folder copied into the scratch folder; the path of its project file. */
	fs::path copyProject(const ProjectCase & c) {
		const fs::path target = fs::path(m_dir.str()) / "project";
		fs::copy(fs::path(KORVINA_SOURCE_DIR) / c.m_dir, target, fs::copy_options::recursive);
		return target / c.m_file;
	}

	/*! Every material file the project refers to that exists, with the placeholders replaced.
		The examples keep their materials in the folder "materials" beside the project and name it
		as their material database; while the references are resolved, the settings' material
		database points there when the project's own definition does not reach the file. */
	std::vector<fs::path> materialFiles(const fs::path & projectFile) const {
		std::vector<fs::path> files;
		QString & database = m_settings->m_directories[KorSettings::MaterialDatabase];
		const QString previous = database;
		for (const KORVINA::MaterialReference & ref : m_handler->project().m_materials.m_materials) {
			fs::path file = m_handler->replacePathPlaceholders(ref.m_filename).str();
			if (!fs::is_regular_file(file)) {
				database = q((projectFile.parent_path() / "materials").string());
				file = m_handler->replacePathPlaceholders(ref.m_filename).str();
				database = previous;
			}
			if (fs::is_regular_file(file))
				files.push_back(file);
		}
		return files;
	}

	KorvinaTest::ScratchDir				m_dir;
	std::unique_ptr<KorSettings>		m_settings;
	std::unique_ptr<KorProjectHandler>	m_handler;
	EditorTest::TestAppInterface		m_app;
	std::function<int(QDialog &)>		m_previousExec;
	std::function<void(QWidget *, const QString &, const QString &)>	m_previousCritical;
	QStringList							m_boxes;
};

} // namespace


TEST_P(UnchangedRecordsTest, OkWithoutChangeKeepsProjectAndMaterialFiles) {
	const ProjectCase c = GetParam();
	const fs::path file = copyProject(c);
	if (c.m_prepare != nullptr)
		c.m_prepare(file);
	m_handler->loadProject(nullptr, q(file.string()), true);
	ASSERT_TRUE(m_handler->isValid()) << c.m_file;
	if (c.m_schedules)
		m_handler->project().m_conditions.m_schedules = schedules();

	// the project as the editor writes it without any edit
	ASSERT_EQ(0, m_handler->saveProject(nullptr, q(file.string()), false));
	const std::string before = fileContents(file);

	size_t dialogs = 0;
	for (const RecordKind & kind : recordKinds()) {
		for (size_t i = 0; i < kind.m_count(m_handler->project()); ++i) {
			m_boxes.clear();
			const bool accepted = kind.m_editUnchanged(m_handler->project(), i);
			const Refusal * refused = refusal(c.m_file, kind.m_name, i);
			EXPECT_EQ(refused == nullptr, accepted) << c.m_file << ": " << kind.m_name << " " << i;
			EXPECT_EQ(refused == nullptr ? std::string() : std::string(refused->m_box), m_boxes.join('\n').toStdString())
				<< c.m_file << ": " << kind.m_name << " " << i;
			++dialogs;
		}
	}
	// an OK that changed nothing is no step: the title gets no "*", Save has nothing to write
	EXPECT_FALSE(m_handler->isModified()) << c.m_file << " after " << dialogs << " dialogs accepted unchanged";
	EXPECT_EQ(0, m_app.m_undoStack.count()) << c.m_file;
	ASSERT_EQ(0, m_handler->saveProject(nullptr, q(file.string()), false));
	const std::string after = fileContents(file);
	EXPECT_TRUE(before == after) << c.m_file << " after " << dialogs << " dialogs accepted unchanged:\n"
		<< changedLines(before, after);

	// the material editor on every material file the project refers to
	const std::vector<fs::path> materials = materialFiles(file);
	if (std::string(c.m_dir).rfind("examples/", 0) == 0) {
		EXPECT_EQ(m_handler->project().m_materials.m_materials.size(), materials.size()) << "materials of " << c.m_file;
	}
	for (const fs::path & m : materials) {
		const std::string original = fileContents(fs::path(KORVINA_SOURCE_DIR) / c.m_dir / fs::relative(m, file.parent_path()));
		ASSERT_EQ(original, fileContents(m)) << m;
		PORA::Material material;
		material.read(ZEK::Path(m.string()));
		KorMaterialEditDialog dialog(nullptr);
		dialog.setLanguage("en");
		EXPECT_TRUE(dialog.edit(q(m.string()), material)) << m;
		const std::string saved = fileContents(m);
		EXPECT_TRUE(original == saved) << m.filename() << " after OK without change:\n" << changedLines(original, saved);
	}
}

TEST_P(UnchangedRecordsTest, LeavingEveryFieldWithoutTypingKeepsTheProject) {
	const ProjectCase c = GetParam();
	size_t index = 0;
	while (index < std::size(PROJECTS) && !(std::string(PROJECTS[index].m_dir) == c.m_dir
		&& std::string(PROJECTS[index].m_file) == c.m_file && PROJECTS[index].m_schedules == c.m_schedules
		&& PROJECTS[index].m_prepare == c.m_prepare))
		++index;
	// the project with awkward settings always, the others as sampled
	if (c.m_prepare != awkwardSettings && !inSweepSample(index))
		GTEST_SKIP() << "not in this run's sample (KORVINA_FULL_SWEEP=1 runs all)";
	const fs::path file = copyProject(c);
	if (c.m_prepare != nullptr)
		c.m_prepare(file);
	m_handler->loadProject(nullptr, q(file.string()), true);
	ASSERT_TRUE(m_handler->isValid()) << c.m_file;
	if (c.m_schedules)
		m_handler->project().m_conditions.m_schedules = schedules();
	ASSERT_EQ(0, m_handler->saveProject(nullptr, q(file.string()), false));
	const std::string before = fileContents(file);

	g_leaveEveryField = true;
	for (const RecordKind & kind : recordKinds()) {
		for (size_t i = 0; i < kind.m_count(m_handler->project()); ++i) {
			m_boxes.clear();
			const bool accepted = kind.m_editUnchanged(m_handler->project(), i);
			EXPECT_EQ(refusal(c.m_file, kind.m_name, i) == nullptr, accepted) << c.m_file << ": " << kind.m_name << " " << i;
		}
	}
	g_leaveEveryField = false;
	ASSERT_EQ(0, m_handler->saveProject(nullptr, q(file.string()), false));
	const std::string after = fileContents(file);
	EXPECT_TRUE(before == after) << c.m_file << " after every field of every dialog was left without typing:\n"
		<< changedLines(before, after);
}

TEST_P(UnchangedRecordsTest, LeavingEveryFieldOfThePagesKeepsTheProject) {
	const ProjectCase c = GetParam();
	const fs::path file = copyProject(c);
	if (c.m_prepare != nullptr)
		c.m_prepare(file);
	m_handler->loadProject(nullptr, q(file.string()), true);
	ASSERT_TRUE(m_handler->isValid()) << c.m_file;
	ASSERT_EQ(0, m_handler->saveProject(nullptr, q(file.string()), false));
	const std::string before = fileContents(file);

	// the pages without OK: what they show is what they store on leaving a field
	KorProjectInformationEditWidget information;
	KorSimulationModelOptions model;
	KorSimulationSolverOptions solver;
	KorSimulationPerformanceOptions performance;
	KorProjectPropertiesView location(nullptr);
	m_handler->setModified(KorProjectHandler::AllModified, nullptr);
	information.updateFromProject();
	int fields = 0;
	for (QWidget * page : std::initializer_list<QWidget *>{ &information, &model, &solver, &performance, &location }) {
		page->show();
		QApplication::processEvents();
		fields += leaveEveryField(*page);
		page->hide();
	}
	EXPECT_GT(fields, 20);
	EXPECT_EQ(0, m_app.m_undoStack.count()) << c.m_file << " after every field of the pages was left without typing";
	ASSERT_EQ(0, m_handler->saveProject(nullptr, q(file.string()), false));
	const std::string after = fileContents(file);
	EXPECT_TRUE(before == after) << c.m_file << " after every field of the pages was left without typing:\n"
		<< changedLines(before, after);
}

INSTANTIATE_TEST_SUITE_P(ExamplesAndFixtures, UnchangedRecordsTest, ::testing::ValuesIn(PROJECTS),
	[](const ::testing::TestParamInfo<ProjectCase> & info) {
		std::string name = std::string(info.param.m_dir) + "_" + info.param.m_file
			+ (info.param.m_schedules ? "_with_schedules" : "") + (info.param.m_prepare != nullptr ? "_prepared" : "");
		for (char & ch : name) {
			if (!std::isalnum(static_cast<unsigned char>(ch)))
				ch = '_';
		}
		return name;
	});


// ---- a generated project: every stored parameter of every kind ----

namespace {

using KORVINA::ClimateCond;
using KORVINA::Interface;

/*! The text the handler's clock gives, so that a save leaves the time stamps as generated. */
const char * const CLOCK_TEXT = "Mon Mar 2 09:05:07 2026";

/*! A stored value of every climate-condition parameter, in the unit it is held in. The values
	carry more digits than the writers' least ones; the sine wave is cut by both clipping values. */
ZEK::Parameter climateParameter(int p, const ZEK::Unit & valueUnit, const ZEK::Unit & differenceUnit) {
	const std::string name = KORVINA::KeywordList::Keyword("ClimateCond::para_t", p);
	switch (static_cast<ClimateCond::para_t>(p)) {
		case ClimateCond::CP_ConstantValue:		return ZEK::Parameter(name, 20.1144755, valueUnit);
		case ClimateCond::CP_MeanValue:			return ZEK::Parameter(name, 20.1144755, valueUnit);
		case ClimateCond::CP_Amplitude1:		return ZEK::Parameter(name, 10.1666666667, differenceUnit);
		case ClimateCond::CP_OscPeriod1:		return ZEK::Parameter(name, 1.000000123, "d");
		case ClimateCond::CP_PhaseShift1:		return ZEK::Parameter(name, 0.41907265, "h");
		case ClimateCond::CP_Amplitude2:		return ZEK::Parameter(name, 2.1666666667, differenceUnit);
		case ClimateCond::CP_OscPeriod2:		return ZEK::Parameter(name, 1.000000123, "a");
		case ClimateCond::CP_PhaseShift2:		return ZEK::Parameter(name, 0.1144755, "a");
		case ClimateCond::CP_ShiftValue:		return ZEK::Parameter(name, 0.1144755, differenceUnit);
		case ClimateCond::CP_MaxClippingValue:	return ZEK::Parameter(name, 24.1144755, valueUnit);
		case ClimateCond::CP_MinClippingValue:	return ZEK::Parameter(name, 15.0000001, valueUnit);
		default:
			ADD_FAILURE() << "no stored value for climate-condition parameter " << name;
			return ZEK::Parameter();
	}
}

/*! One climate condition of every quantity and every kind the dialog edits, each with every
	parameter, the species and (data file) every flag; the first is the temperature sine wave that
	the inside heat exchange uses. */
std::vector<ClimateCond> generatedClimateConditions() {
	std::vector<ClimateCond> list;
	std::vector<int> kinds;
	kinds.push_back(ClimateCond::CK_Sinus);
	for (int k = 0; k < ClimateCond::CK_WTX; ++k)
		if (k != ClimateCond::CK_Sinus)
			kinds.push_back(k);
	std::vector<int> types;
	types.push_back(ClimateCond::CT_Temperature);
	for (int t = 0; t < ClimateCond::NUM_CT; ++t)
		if (t != ClimateCond::CT_Temperature)
			types.push_back(t);
	for (int t : types) {
		const ZEK::Unit valueUnit(KORVINA::KeywordList::Unit("ClimateCond::condition_t", t));
		const ZEK::Unit differenceUnit(valueUnit.baseId() == ZEK::Unit("K").baseId() ? ZEK::Unit("K") : valueUnit);
		for (int k : kinds) {
			ClimateCond cc;
			cc.m_type = static_cast<ClimateCond::condition_t>(t);
			cc.m_kind = static_cast<ClimateCond::kind_t>(k);
			cc.m_name = std::string("Every") + KORVINA::KeywordList::Keyword("ClimateCond::condition_t", t)
				+ KORVINA::KeywordList::Keyword("ClimateCond::kind_t", k);
			for (int p = 0; p < ClimateCond::NUM_CP; ++p)
				cc.m_para[p] = climateParameter(p, valueUnit, differenceUnit);
			cc.m_species = "NaCl";
			if (k == ClimateCond::CK_TabulatedData) {
				cc.m_filename = ZEK::Path(std::string("${Project Directory}/climate/Every")
					+ KORVINA::KeywordList::Keyword("ClimateCond::condition_t", t) + ".ccd");
				// the default states written as well
				for (int f = 0; f < ClimateCond::NUM_CF; ++f)
					cc.m_flag[f].set(KORVINA::KeywordList::Keyword("ClimateCond::flag_t", f), f != ClimateCond::CF_ExtendData);
			}
			list.push_back(cc);
		}
	}
	return list;
}

/*! One interface of every type and model the code knows (the engineering types with each of
	their climate models); the stored parameters in the units a user types them in. */
std::vector<Interface> generatedInterfaces() {
	std::vector<Interface> list;
	const auto add = [&](Interface::type_t type, int model) {
		Interface i;
		i.m_type = type;
		i.m_name = std::string("Every ") + KORVINA::KeywordList::Keyword("Interface::type_t", type) + " " + std::to_string(model);
		i.m_para[Interface::IP_Orientation] = ZEK::Parameter("Orientation", 225.1144755, "Deg");
		i.m_para[Interface::IP_Inclination] = ZEK::Parameter("Inclination", 90, "Deg");
		switch (type) {
			case Interface::IT_EngineeringIndoor:
				i.m_climateTypeIndoor = static_cast<Interface::climateTypeIndoor_t>(model);
				if (model == Interface::CTI_IndoorASHRAE160Intermediate) {
					i.m_para[Interface::IP_ASHRAE160MoistureGenerationRate] = ZEK::Parameter("ASHRAE160MoistureGenerationRate", 300, "g/h");
					i.m_para[Interface::IP_ASHRAE160HumiditySetpoint] = ZEK::Parameter("ASHRAE160HumiditySetpoint", 55, "%");
					i.m_para[Interface::IP_ASHRAE160BuildingVolume] = ZEK::Parameter("ASHRAE160BuildingVolume", 250.1144755, "m3");
					i.m_para[Interface::IP_ASHRAE160AirChangeRate] = ZEK::Parameter("ASHRAE160AirChangeRate", 0.41907265, "1/h");
					i.m_para[Interface::IP_ASHRAE160Bedrooms] = ZEK::Parameter("ASHRAE160Bedrooms", 3, "---");
				}
				if (model == Interface::CTI_IndoorUserData) {
					i.m_para[Interface::IP_CustomIndoorTemperature] = ZEK::Parameter("CustomIndoorTemperature", 20.1144755, "C");
					i.m_para[Interface::IP_CustomIndoorRelativeHumidity] = ZEK::Parameter("CustomIndoorRelativeHumidity", 55.1666666667, "%");
				}
				break;
			case Interface::IT_EngineeringOutdoor:
				i.m_climateTypeOutdoor = static_cast<Interface::climateTypeOutdoor_t>(model);
				break;
			case Interface::IT_GroundContact:
				i.m_climateTypeGround = static_cast<Interface::climateTypeGround_t>(model);
				break;
			case Interface::IT_External:
				// (the solver's check takes an interface to an external model only with its area)
				i.m_para[Interface::IP_Area] = ZEK::Parameter("Area", 2.5114475, "m2");
				break;
			default:
				break;
		}
		// as the editor keeps a new interface: with its model set up
		try {
			i.setInterfaceModel();
		}
		catch (ZEK::Exception & ex) {
			ADD_FAILURE() << i.m_name << ": " << ex.what();
		}
		list.push_back(i);
	};
	for (int t = 0; t < Interface::NUM_IT; ++t) {
		const Interface::type_t type = static_cast<Interface::type_t>(t);
		const int models = type == Interface::IT_EngineeringIndoor ? Interface::NUM_CTI
			: type == Interface::IT_EngineeringOutdoor ? Interface::NUM_CTO
			: type == Interface::IT_GroundContact ? Interface::NUM_CTG : 1;
		for (int m = 0; m < models; ++m)
			add(type, m);
	}
	return list;
}

/*! An interval of the parameters given in unit "h" (0 leaves one out). */
KORVINA::Interval hourInterval(double start, double stepSize, double end, double duration) {
	KORVINA::Interval i;
	const auto set = [&](KORVINA::Interval::para_t p, double v) {
		if (v != 0 || p == KORVINA::Interval::IP_START)
			i.m_para[p] = ZEK::Parameter(KORVINA::KeywordList::Keyword("Interval::para_t", p), v, "h");
	};
	set(KORVINA::Interval::IP_START, start);
	set(KORVINA::Interval::IP_STEPSIZE, stepSize);
	set(KORVINA::Interval::IP_END, end);
	set(KORVINA::Interval::IP_DURATION, duration);
	return i;
}

} // namespace


class GeneratedRecordsTest : public UnchangedRecordsTest {
protected:
	/*! The wall example with everything above added, written by the project writer as the file a
		user opens; returns its path. The simulation is shortened to two days. */
	fs::path generateProject() {
		const fs::path file = copyProject({ "examples/WallHM", "WallHM.k6p" });
		const fs::path dir = file.parent_path();
		fs::create_directories(dir / "db");
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "model/tests/data/salt_sodium.sdb", dir / "db/salt_sodium.sdb");
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "model/tests/data/voc_pollutants.vdb", dir / "db/voc_pollutants.vdb");

		KORVINA::Project p;
		p.readXML(ZEK::Path(file.string()));
		p.m_created = CLOCK_TEXT;
		p.m_lastEdited = CLOCK_TEXT;
		p.m_init.m_interval.m_para[KORVINA::Interval::IP_DURATION] = ZEK::Parameter("Duration", 2.000000123, "d");

		// the directories of the settings as the project's own (a save records them for the
		// names a project leaves open), the databases through placeholders of the project
		for (int t = 0; t < KorSettings::NUM_DirectoryTypes; ++t)
			if (!m_settings->m_directories[t].isEmpty() && p.m_placeholders.count(KorSettings::PLACEHOLDER_NAMES[t]) == 0)
				p.m_placeholders[KorSettings::PLACEHOLDER_NAMES[t]] = ZEK::Path(m_settings->m_directories[t].toStdString());
		p.m_placeholders["Salt Data"] = ZEK::Path("${Project Directory}/db");
		p.m_placeholders["VOC Data"] = ZEK::Path("${Project Directory}/db");
		p.m_init.m_modelSettingsSalt.m_saltDatabase = ZEK::Path("${Salt Data}/salt_sodium.sdb");
		p.m_init.m_modelSettingsSalt.m_saltSpeciesIDs = "NaCl_aq NaCl";
		p.m_init.m_modelSettingsVOC.m_vocDatabase = ZEK::Path("${VOC Data}/voc_pollutants.vdb");
		p.m_init.m_modelSettingsVOC.m_vocID = "testvoc";

		const std::vector<ClimateCond> climateConditions = generatedClimateConditions();
		for (const ClimateCond & cc : climateConditions) {
			p.m_conditions.m_climateConditions.push_back(cc);
			if (cc.m_kind != ClimateCond::CK_TabulatedData)
				continue;
			// the data file of the quantity, in its default unit
			ClimateCond data;
			data.m_type = cc.m_type;
			const double offset = cc.m_type == ClimateCond::CT_Temperature || cc.m_type == ClimateCond::CT_SkyTemperature ? 273.15 : 0;
			data.m_data.setValues({ 0, 3600, 7200, 86400 * 400.0 },
				{ offset + 10, offset + 11.1144755, offset + 12.1666666667, offset + 17 });
			data.writeCCDFile(ZEK::Path((dir / "climate").string()
				+ cc.m_filename.str().substr(std::string("${Project Directory}/climate").size())), "generated", true);
		}
		for (KORVINA::BoundaryCond & bc : p.m_conditions.m_boundaryConditions)
			if (bc.m_name == "InsideHeat")
				bc.m_ccReferences[ClimateCond::CT_Temperature] = climateConditions.front().m_name;
		for (const Interface & i : generatedInterfaces())
			p.m_conditions.m_interfaces.push_back(i);

		KORVINA::InitialCond voc;
		voc.m_name = "VOC load";
		voc.m_type = KORVINA::InitialCond::IT_VOCMass;
		voc.m_value = ZEK::Parameter("Value", 50, "g/m3");
		p.m_conditions.m_initialConditions.push_back(voc);

		p.m_conditions.m_schedules = schedules();
		KORVINA::Schedule odd;
		odd.m_name = "Odd times";
		odd.m_intervals = { hourInterval(0.1666666667, 0, 0, 1.000000123), hourInterval(25.0000001, 0, 49.1666666667, 0) };
		p.m_conditions.m_schedules.push_back(odd);

		KORVINA::OutputGrid grid;
		grid.m_name = "Odd steps";
		grid.m_intervals = { hourInterval(0.1666666667, 0.1666666667, 0, 24.1144755),
			hourInterval(0, 1.000000123, 48.000000123, 0) };
		p.m_outputs.m_grids.push_back(grid);
		for (KORVINA::OutputFile & o : p.m_outputs.m_outputFiles)
			if (o.m_name == "TemperatureFacade")
				o.m_gridName = grid.m_name;

		// grid widths that six digits do not carry
		for (double & w : p.m_disc.XSteps.m_data)
			w *= 1.0000001144755;

		p.writeXML(file.string(), false);
		// what the reader completes (the interfaces' other side, their generated references) is
		// in the file as every saved project has it; values and units stay as given
		KORVINA::Project read;
		read.readXML(ZEK::Path(file.string()));
		read.writeXML(file.string(), false);
		const std::string text = fileContents(file);
		for (const char * kept : { "unit=\"g/h\">300<", "unit=\"%\">55<", "unit=\"1/h\">0.41907265<",
			 "unit=\"h\">0.1666666667<", "unit=\"g/m3\">50<" })
		{
			EXPECT_NE(std::string::npos, text.find(kept)) << kept;
		}
		return file;
	}

	/*! The solver's results of a project file: every file of its result folder, by name. */
	std::map<std::string, std::string> solverResults(const fs::path & projectFile) {
		const KorvinaTest::SolverRun run = KorvinaTest::runSolver(KORVINA_SOLVER_APP, { q(projectFile.string()) },
			q(projectFile.string()));
		EXPECT_EQ(0, run.m_exitCode) << projectFile.filename() << ":\n" << run.m_output;
		std::map<std::string, std::string> results;
		const fs::path folder = projectFile.parent_path() / projectFile.stem() / "results";
		if (!fs::is_directory(folder)) {
			ADD_FAILURE() << "no result folder " << folder;
			return results;
		}
		for (const fs::directory_entry & e : fs::directory_iterator(folder)) {
			if (!e.is_regular_file())
				continue;
			// the geometry file is named after the project, the result headers name it and the time of the run
			const std::string extension = e.path().extension().string();
			const std::string name = extension == ".g6a" ? "geometry" + extension : e.path().filename().string();
			std::string text = fileContents(e.path());
			if (extension == ".k6o")
				text = text.substr(std::min(text.size(), text.find("\n\n")));
			results[name] = text;
		}
		return results;
	}
};


TEST_F(GeneratedRecordsTest, OkOnEveryRecordOfEveryKindKeepsTheFileAndTheResults) {
	const fs::path file = generateProject();
	const std::string generated = fileContents(file);
	m_handler->loadProject(nullptr, q(file.string()), true);
	ASSERT_TRUE(m_handler->isValid());

	std::string dialogs;
	for (const RecordKind & kind : recordKinds()) {
		for (size_t i = 0; i < kind.m_count(m_handler->project()); ++i) {
			m_boxes.clear();
			EXPECT_TRUE(kind.m_editUnchanged(m_handler->project(), i)) << kind.m_name << " " << i;
			EXPECT_EQ(std::string(), m_boxes.join('\n').toStdString()) << kind.m_name << " " << i;
		}
		dialogs += std::string(kind.m_name) + " " + std::to_string(kind.m_count(m_handler->project())) + ", ";
	}
	EXPECT_FALSE(m_handler->isModified()) << "after OK on " << dialogs << "without change";
	EXPECT_EQ(0, m_app.m_undoStack.count());
	const fs::path saved = file.parent_path() / "Saved.k6p";
	ASSERT_EQ(0, m_handler->saveProject(nullptr, q(saved.string()), false));
	const std::string after = fileContents(saved);
	EXPECT_TRUE(generated == after) << "after OK on " << dialogs << "without change:\n" << changedLines(generated, after);

	// the solver computes the same on both files
	const std::map<std::string, std::string> original = solverResults(file);
	const std::map<std::string, std::string> again = solverResults(saved);
	EXPECT_FALSE(original.empty());
	ASSERT_EQ(original.size(), again.size());
	for (const auto & r : original) {
		const auto other = again.find(r.first);
		ASSERT_TRUE(other != again.end()) << r.first;
		EXPECT_TRUE(r.second == other->second) << r.first << ":\n" << changedLines(r.second, other->second);
	}
}


TEST_F(GeneratedRecordsTest, LeavingEveryFieldOfEveryRecordWithoutTypingKeepsTheFile) {
	// a ground moisture that its rounded relative humidity does not give back
	const fs::path generated = generateProject();
	m_handler->loadProject(nullptr, q(generated.string()), true);
	ASSERT_TRUE(m_handler->isValid());
	int grounds = 0;
	for (Interface & i : m_handler->project().m_conditions.m_interfaces) {
		if (i.m_type == Interface::IT_GroundContact) {
			i.m_para[Interface::IP_GroundCapillaryPressure] = ZEK::Parameter("GroundCapillaryPressure", -12345.68, "Pa");
			++grounds;
		}
	}
	EXPECT_GT(grounds, 0);
	const fs::path file = generated.parent_path() / "Awkward.k6p";
	ASSERT_EQ(0, m_handler->saveProject(nullptr, q(file.string()), false));
	const std::string before = fileContents(file);

	g_leaveEveryField = true;
	std::string dialogs;
	for (const RecordKind & kind : recordKinds()) {
		for (size_t i = 0; i < kind.m_count(m_handler->project()); ++i) {
			// every ground interface (their moisture fields), the other records as sampled
			const bool ground = std::string(kind.m_name) == "interface"
				&& m_handler->project().m_conditions.m_interfaces[i].m_type == Interface::IT_GroundContact;
			if (!ground && !inSweepSample(i))
				continue;
			m_boxes.clear();
			EXPECT_TRUE(kind.m_editUnchanged(m_handler->project(), i)) << kind.m_name << " " << i;
			EXPECT_EQ(std::string(), m_boxes.join('\n').toStdString()) << kind.m_name << " " << i;
		}
		dialogs += std::string(kind.m_name) + " " + std::to_string(kind.m_count(m_handler->project())) + ", ";
	}
	g_leaveEveryField = false;
	ASSERT_EQ(0, m_handler->saveProject(nullptr, q(file.string()), false));
	const std::string after = fileContents(file);
	EXPECT_TRUE(before == after) << "after every field of " << dialogs << "was left without typing:\n"
		<< changedLines(before, after);
}
