// A user who opens a stored record in its editor and presses OK without touching anything must
// find the project and every material file as they were. One table: each editor dialog, opened
// on every record of the bundled examples and of the model's test projects through the project
// handler, as the editor does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>
#include <QStringList>

#include <KORVINA/Interval.h>
#include <KORVINA/Project.h>
#include <KORVINA/Schedule.h>
#include <Panelo/Dialogs.h>
#include <PORA/Material.h>
#include <ZEK/QuantityManager.h>

#include <KorvinaTest/ScratchDir.h>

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
#include "KorResources.h"
#include "KorScheduleEditDialog.h"
#include "KorSettings.h"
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
};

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
	{ "examples/WallHM",					"WallHM.k6p", true }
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
	{ "sources_wall.k6p", "boundary condition", 2, "Invalid climate condition|A climate condition is required. "
	  "Please select a climate condition or enter a constant value." },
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

/*! Presses OK of the dialog as a user does; an OK that is missing or disabled is a failure. */
int pressOk(QDialog & dialog) {
	dialog.show();
	QApplication::processEvents();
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
	(the edited copy is put back into the project, as the list's undo command does). */
struct RecordKind {
	const char *								m_name;
	std::function<size_t(const KORVINA::Project &)>	m_count;
	std::function<bool(KORVINA::Project &, size_t)>	m_editUnchanged;
};

template <typename Dialog, typename Record>
bool editCopy(std::vector<Record> & records, size_t i) {
	Dialog dialog(nullptr);
	Record copy = records[i];
	if (!dialog.edit(copy, static_cast<int>(i)))
		return false;
	records[i] = copy;
	return true;
}

const std::vector<RecordKind> & recordKinds() {
	static const std::vector<RecordKind> kinds = {
		{ "climate condition",
			[](const KORVINA::Project & p) { return p.m_conditions.m_climateConditions.size(); },
			[](KORVINA::Project & p, size_t i) {
				return editCopy<KorClimateConditionEditDialog>(p.m_conditions.m_climateConditions, i); } },
		{ "boundary condition",
			[](const KORVINA::Project & p) { return p.m_conditions.m_boundaryConditions.size(); },
			[](KORVINA::Project & p, size_t i) {
				return editCopy<KorBoundaryConditionEditDialog>(p.m_conditions.m_boundaryConditions, i); } },
		{ "field condition",
			[](const KORVINA::Project & p) { return p.m_conditions.m_fieldConditions.size(); },
			[](KORVINA::Project & p, size_t i) {
				return editCopy<KorFieldConditionEditDialog>(p.m_conditions.m_fieldConditions, i); } },
		{ "contact condition",
			[](const KORVINA::Project & p) { return p.m_conditions.m_contactConditions.size(); },
			[](KORVINA::Project & p, size_t i) {
				return editCopy<KorContactConditionEditDialog>(p.m_conditions.m_contactConditions, i); } },
		{ "initial condition",
			[](const KORVINA::Project & p) { return p.m_conditions.m_initialConditions.size(); },
			[](KORVINA::Project & p, size_t i) {
				return editCopy<KorInitialConditionEditDialog>(p.m_conditions.m_initialConditions, i); } },
		{ "interface",
			[](const KORVINA::Project & p) { return p.m_conditions.m_interfaces.size(); },
			[](KORVINA::Project & p, size_t i) {
				return editCopy<KorInterfaceEditDialog>(p.m_conditions.m_interfaces, i); } },
		{ "output",
			[](const KORVINA::Project & p) { return p.m_outputs.m_outputFiles.size(); },
			[](KORVINA::Project & p, size_t i) {
				return editCopy<KorOutputEditDialog>(p.m_outputs.m_outputFiles, i); } },
		{ "output grid",
			[](const KORVINA::Project & p) { return p.m_outputs.m_grids.size(); },
			[](KORVINA::Project & p, size_t i) {
				KorScheduleEditDialog dialog(nullptr);
				KORVINA::OutputGrid copy = p.m_outputs.m_grids[i];
				if (!dialog.editOutputGrid(copy, static_cast<int>(i)))
					return false;
				p.m_outputs.m_grids[i] = copy;
				return true; } },
		{ "schedule",
			[](const KORVINA::Project & p) { return p.m_conditions.m_schedules.size(); },
			[](KORVINA::Project & p, size_t i) {
				KorScheduleEditDialog dialog(nullptr);
				KORVINA::Schedule copy = p.m_conditions.m_schedules[i];
				if (!dialog.editSchedule(copy, static_cast<int>(i)))
					return false;
				p.m_conditions.m_schedules[i] = copy;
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

INSTANTIATE_TEST_SUITE_P(ExamplesAndFixtures, UnchangedRecordsTest, ::testing::ValuesIn(PROJECTS),
	[](const ::testing::TestParamInfo<ProjectCase> & info) {
		std::string name = std::string(info.param.m_dir) + "_" + info.param.m_file
			+ (info.param.m_schedules ? "_with_schedules" : "");
		for (char & ch : name) {
			if (!std::isalnum(static_cast<unsigned char>(ch)))
				ch = '_';
		}
		return name;
	});
