// Converting a simplified interface in the edit dialog into a detailed one: the preconditions
// of the adaptive models, the generated conditions (one undo command each) and the CCD files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <dlfcn.h>
#include <fcntl.h>

#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QUndoStack>

#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include "InterfaceTestClimateFiles.h"
#include "test_KorInterfaceEditWidgetBaseFixture.h"
#include "KorInterfaceEditDialog.h"
#include "KorUndoReplaceClimateFiles.h"

using KORVINA::Interface;
using namespace InterfaceTest;

namespace {

/*! Run once by the next rename of this program to a name of that ending (see renameat() below),
	just before it. */
std::function<void()> beforeRenameTo;
std::string beforeRenameToEnding;

/*! The next open of this program for reading a name of that ending (see open() and openat() below):
	fails with m_error in its place when set, else m_after runs just after it. Once. */
struct OpenHook {
	std::string				m_ending;
	int						m_error = 0;
	std::function<void()>	m_after;
} openHook;

/*! The open of a name for reading, as the hook has it. */
int openAsHooked(const char * path, int flags, const std::function<int()> & real) {
	const std::string name(path);
	if ((openHook.m_error == 0 && !openHook.m_after) || (flags & O_ACCMODE) != O_RDONLY || (flags & (O_PATH | O_DIRECTORY)) != 0
		|| name.size() < openHook.m_ending.size()
		|| name.compare(name.size() - openHook.m_ending.size(), std::string::npos, openHook.m_ending) != 0)
		return real();
	OpenHook hook = std::move(openHook);
	openHook = OpenHook();
	if (hook.m_error != 0) {
		errno = hook.m_error;
		return -1;
	}
	const int fd = real();
	const int error = errno;
	hook.m_after();
	errno = error;
	return fd;
}

} // namespace


/*! The program's renames pass through here: a test puts something at the very instant of a rename. */
extern "C" int renameat(int fromDirectory, const char * from, int toDirectory, const char * to) {
	using Real = int (*)(int, const char *, int, const char *);
	static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "renameat"));
	const std::string name(to);
	if (beforeRenameTo && name.size() >= beforeRenameToEnding.size()
		&& name.compare(name.size() - beforeRenameToEnding.size(), std::string::npos, beforeRenameToEnding) == 0)
	{
		const std::function<void()> hook = std::move(beforeRenameTo);
		beforeRenameTo = nullptr;
		hook();
	}
	return real(fromDirectory, from, toDirectory, to);
}

/*! The program's opens pass through here: a test makes a look fail, or changes a folder just after it. */
extern "C" int open(const char * path, int flags, ...) {
	using Real = int (*)(const char *, int, ...);
	static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "open"));
	int mode = 0;
	if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
		va_list arguments;
		va_start(arguments, flags);
		mode = va_arg(arguments, int);
		va_end(arguments);
	}
	return openAsHooked(path, flags, [&]() { return real(path, flags, mode); });
}


extern "C" int openat(int directory, const char * path, int flags, ...) {
	using Real = int (*)(int, const char *, int, ...);
	static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "openat"));
	int mode = 0;
	if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
		va_list arguments;
		va_start(arguments, flags);
		mode = va_arg(arguments, int);
		va_end(arguments);
	}
	return openAsHooked(path, flags, [&]() { return real(directory, path, flags, mode); });
}

namespace {

const char * const TITLE = "Generating indoor climate data files";

class ConversionTest : public InterfaceEditorFixture {
protected:
	ConversionTest() {
		Panelo::Dialogs::hooks().information = [this](QWidget *, const QString & title, const QString & text) {
			m_informations.emplace_back(title, text);
		};
		Panelo::Dialogs::hooks().questionWithButtons = [this](QWidget *, const QString &, const QString & text,
			QMessageBox::StandardButtons, QMessageBox::StandardButton)
		{
			m_questions << text;
			return m_answer;
		};
		// the dialog run: the user presses "Convert to detailed model"
		Panelo::Dialogs::hooks().exec = [](QDialog & dialog) {
			dialog.findChild<QPushButton *>("pushButtonConvertToDetailed")->click();
			return dialog.result();
		};
	}
	~ConversionTest() override { Panelo::Dialogs::restoreDefaults(); }

	void saveProject() {
		ASSERT_EQ(m_handler->saveProject(nullptr, QString::fromStdString(m_dir.path("house.k6p")), false), 0);
	}
	void weather() {
		setLocationClimate(writeEpwFile(m_dir.path("weather.epw")));
	}
	/*! An empty folder with a new saved project and its weather file, nothing to undo, nothing
		asked yet, and the answer the questions get. */
	void savedProjectWithWeather(QMessageBox::StandardButton answer) {
		std::filesystem::remove_all(m_dir.str());
		std::filesystem::create_directories(m_dir.str());
		m_handler->newProject(nullptr);
		saveProject();
		weather();
		m_app.m_undoStack.clear();
		m_questions.clear();
		m_answer = answer;
	}
	static std::string answerName(QMessageBox::StandardButton answer) {
		return answer == QMessageBox::Yes ? "Yes" : answer == QMessageBox::No ? "No" : "Cancel";
	}
	std::vector<QString> undoTexts() const {
		std::vector<QString> texts;
		for (int i = 0; i < m_app.m_undoStack.count(); ++i)
			texts.push_back(m_app.m_undoStack.text(i));
		return texts;
	}

	std::vector<std::pair<QString, QString>>	m_informations;
	QStringList									m_questions;
	QMessageBox::StandardButton					m_answer = QMessageBox::Yes;
};

Interface indoor(const char * name, Interface::climateTypeIndoor_t model) {
	Interface iface = newInterface(Interface::IT_EngineeringIndoor);
	iface.m_name = name;
	iface.m_climateTypeIndoor = model;
	return iface;
}

} // namespace


TEST_F(ConversionTest, PreconditionsAndResults) {
	const std::string climateDir = m_dir.path("climate");
	const struct Case {
		const char *					what;
		Interface						iface;
		std::function<void()>	setup;
		QString							critical;		// empty: converts
		std::vector<QString>			commands;
		bool							criticalStart = false;	// the box's text starts with critical
	} cases[] = {
		{ "DIN indoor, never saved", indoor("Room", Interface::CTI_IndoorDIN4108_2014),
			[] {}, QString(),
			{ "Created climate condition 'Room:IndoorTemperatureDIN4108_2014'",
			  "Created climate condition 'Room:IndoorRelativeHumidityDIN4108_2014'",
			  "Created boundary condition 'Room:IndoorHeatConduction'",
			  "Created boundary condition 'Room:IndoorVaporDiffusion'" } },
		{ "WTA 2014, never saved", indoor("Room", Interface::CTI_IndoorWTA),
			[this] { weather(); },
			"The project file needs to be saved first, in order to determine save location for indoor climate data "
			"files to be generated. Please save the project first!", {} },
		{ "WTA 2025, no weather file", indoor("Room", Interface::CTI_IndoorWTA2025),
			[this] { saveProject(); },
			"Generation of indoor climate data requires a climate data file. Please select a weather file first "
			"in the location settings!", {} },
		{ "WTA 2025, unreadable weather file", indoor("Room", Interface::CTI_IndoorWTA2025),
			[this] { saveProject(); setLocationClimate(m_dir.write("broken.epw", "LOCATION,only a header\n")); },
			"Error reading climate data file. Please select a valid weather file first in the location settings!", {} },
		{ "WTA 2025, never saved, weather file in the project's folder", indoor("Room", Interface::CTI_IndoorWTA2025),
			[this] { setLocationClimate("${Project Directory}/weather.epw"); },
			"The project file needs to be saved first, in order to determine save location for indoor climate data "
			"files to be generated. Please save the project first!", {} },
		{ "WTA 2025, weather file in a folder nothing names", indoor("Room", Interface::CTI_IndoorWTA2025),
			[this] { saveProject(); setLocationClimate("${Nowhere}/weather.epw"); },
			"Generation of indoor climate data requires a climate data file. Please select a weather file first "
			"in the location settings!\nUnknown or undefined path placeholder '${Nowhere}'. Known placeholders are:\n"
			"${Climate Database} = ", {}, true },
		{ "WTA 2025, a file named climate", indoor("Room", Interface::CTI_IndoorWTA2025),
			[this] { saveProject(); weather(); m_dir.write("climate", "not a folder"); },
			QString("Cannot create directory '%1' for CCD climate data. A file already exists with this name. "
				"Please rename the file first!").arg(QString::fromStdString(climateDir)), {} },
		// the box names what the system said, not a guess
		{ "WTA 2025, climate a link to nowhere", indoor("Room", Interface::CTI_IndoorWTA2025),
			[this] { saveProject(); weather(); std::filesystem::create_symlink(m_dir.path("gone"), m_dir.path("climate")); },
			QString("Cannot create directory '%1' for CCD climate data: File exists.").arg(QString::fromStdString(climateDir)),
			{} },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		std::filesystem::remove_all(m_dir.str());
		std::filesystem::create_directories(m_dir.str());
		m_handler->newProject(nullptr);
		m_app.m_undoStack.clear();
		m_criticals.clear();
		c.setup();
		const std::size_t ccsBefore = project().m_conditions.m_climateConditions.size();

		KorInterfaceEditDialog d;
		Interface iface = c.iface;
		const bool accepted = d.edit(iface, -1);
		EXPECT_EQ(undoTexts(), c.commands);
		if (c.critical.isEmpty()) {
			EXPECT_TRUE(accepted);
			EXPECT_TRUE(m_criticals.empty());
			EXPECT_EQ(iface.m_type, Interface::IT_Detailed);
			EXPECT_EQ(project().m_conditions.m_climateConditions.size(), 2u);
			EXPECT_EQ(project().m_conditions.m_boundaryConditions.size(), 2u);
			EXPECT_FALSE(std::filesystem::exists(climateDir));
		}
		else {
			EXPECT_FALSE(accepted);
			ASSERT_EQ(m_criticals.size(), 1u);
			EXPECT_EQ(m_criticals[0].first, TITLE);
			if (c.criticalStart)
				EXPECT_TRUE(m_criticals[0].second.startsWith(c.critical)) << m_criticals[0].second.toStdString();
			else
				EXPECT_EQ(m_criticals[0].second.toStdString(), c.critical.toStdString());
			EXPECT_EQ(iface.m_type, Interface::IT_EngineeringIndoor);
			EXPECT_EQ(project().m_conditions.m_climateConditions.size(), ccsBefore);
			EXPECT_TRUE(project().m_conditions.m_boundaryConditions.empty());
		}
	}
}


TEST_F(ConversionTest, WTA2025WritesTwoClimateFilesBesideTheProject) {
	saveProject();
	weather();
	KorInterfaceEditDialog d;
	Interface iface = indoor("Inside", Interface::CTI_IndoorWTA2025);
	ASSERT_TRUE(d.edit(iface, -1));

	EXPECT_EQ(undoTexts(), (std::vector<QString>{
		"Created climate condition 'Inside:IndoorTemperatureWTA2025'",
		"Created climate condition 'Inside:IndoorRelativeHumidityWTA2025'",
		"Created boundary condition 'Inside:IndoorHeatConduction'",
		"Created boundary condition 'Inside:IndoorVaporDiffusion'" }));
	EXPECT_EQ(iface.m_type, Interface::IT_Detailed);
	EXPECT_EQ(iface.m_bcReferences, (std::vector<std::string>{ "Inside:IndoorHeatConduction", "Inside:IndoorVaporDiffusion" }));
	ASSERT_EQ(m_informations.size(), 2u);
	EXPECT_EQ(m_informations[0].second, QString("Climate data files for indoor temperature and relative humidity will be "
		"created in directory '%1'").arg(QString::fromStdString(m_dir.path("climate"))));
	EXPECT_EQ(m_informations[1].first, "Conversion complete");

	for (const char * name : { "Inside_IndoorTemperatureWTA2025.ccd", "Inside_IndoorRelativeHumidityWTA2025.ccd" }) {
		SCOPED_TRACE(name);
		std::ifstream in(m_dir.path(std::string("climate/") + name));
		ASSERT_TRUE(in.good());
		std::string line;
		std::getline(in, line);
		EXPECT_EQ(line, "# Indoor climate data generated for interface 'Inside'");
		int values = 0;
		bool keyword = false;
		while (std::getline(in, line)) {
			if (line.empty() || line[0] == '#')
				continue;
			if (!keyword)
				keyword = true;
			else
				++values;
		}
		EXPECT_EQ(values, 8760);
	}
	// the conditions read the written files, found from the project's own folder
	for (const KORVINA::ClimateCond & cc : project().m_conditions.m_climateConditions) {
		SCOPED_TRACE(cc.m_name);
		EXPECT_EQ(cc.m_filename.str().rfind("${Project Directory}/climate/Inside_Indoor", 0), 0u) << cc.m_filename.str();
		EXPECT_TRUE(std::filesystem::is_regular_file(m_handler->replacePathPlaceholders(cc.m_filename).str()));
	}
}


TEST_F(ConversionTest, ConvertingAgainReplacesTheConditionsOfTheFirstConversionTheUserAgreesTo) {
	const struct Case {
		const char *				what;
		Interface					iface;
		bool						files;
		QMessageBox::StandardButton	answer;		// to the question about the edited condition
	} cases[] = {
		{ "DIN indoor, replaced", indoor("Kitchen", Interface::CTI_IndoorDIN4108_2014), false, QMessageBox::Yes },
		{ "WTA 2014 indoor, replaced", indoor("Kitchen", Interface::CTI_IndoorWTA), true, QMessageBox::Yes },
		{ "DIN indoor, kept", indoor("Kitchen", Interface::CTI_IndoorDIN4108_2014), false, QMessageBox::No },
		{ "WTA 2014 indoor, kept", indoor("Kitchen", Interface::CTI_IndoorWTA), true, QMessageBox::No },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		savedProjectWithWeather(c.answer);
		m_informations.clear();

		// convert; the interface change is undone (the caller keeps the simplified interface), convert again
		Interface first = c.iface;
		ASSERT_TRUE(KorInterfaceEditDialog().edit(first, -1));
		EXPECT_TRUE(m_questions.isEmpty()) << "a first conversion asks nothing";
		const std::vector<KORVINA::ClimateCond> ccsFirst = project().m_conditions.m_climateConditions;
		const std::vector<KORVINA::BoundaryCond> bcsFirst = project().m_conditions.m_boundaryConditions;
		project().m_conditions.m_climateConditions[0].m_species = "edited after the first conversion";
		const QString edited = QString::fromStdString(ccsFirst[0].m_name);
		const int commandsFirst = m_app.m_undoStack.count();
		m_informations.clear();
		Interface second = c.iface;
		ASSERT_TRUE(KorInterfaceEditDialog().edit(second, -1));
		EXPECT_TRUE(m_criticals.empty());
		// asked once, about the edited condition only
		ASSERT_EQ(m_questions.size(), 1);
		EXPECT_TRUE(m_questions[0].contains(edited)) << m_questions[0].toStdString();
		for (size_t i = 1; i < ccsFirst.size(); ++i)
			EXPECT_FALSE(m_questions[0].contains(QString::fromStdString(ccsFirst[i].m_name) + "\n")) << m_questions[0].toStdString();

		// one condition per name, the ones the detailed interface refers to
		std::vector<std::string> ccNames, bcNames;
		for (const KORVINA::ClimateCond & cc : project().m_conditions.m_climateConditions)
			ccNames.push_back(cc.m_name);
		for (const KORVINA::BoundaryCond & bc : project().m_conditions.m_boundaryConditions)
			bcNames.push_back(bc.m_name);
		ASSERT_EQ(ccNames.size(), ccsFirst.size());
		ASSERT_EQ(bcNames.size(), bcsFirst.size());
		for (size_t i = 0; i < ccsFirst.size(); ++i)
			EXPECT_EQ(ccNames[i], ccsFirst[i].m_name);
		for (size_t i = 0; i < bcsFirst.size(); ++i)
			EXPECT_EQ(bcNames[i], bcsFirst[i].m_name);
		EXPECT_EQ(second.m_bcReferences, bcNames);
		EXPECT_EQ(first.m_bcReferences, second.m_bcReferences);
		const bool replaced = c.answer == QMessageBox::Yes;
		// the edited condition replaced by the new conversion (one undo command), or the user's version
		// kept; the conditions the conversion gives as they are make no undo step
		EXPECT_EQ(project().m_conditions.m_climateConditions[0].m_species == "edited after the first conversion", !replaced);
		const int commands = replaced ? 1 : 0;
		EXPECT_EQ(m_app.m_undoStack.count() - commandsFirst, commands);
		ASSERT_FALSE(m_informations.empty());
		EXPECT_EQ(m_informations.back().second.contains(edited), !replaced) << m_informations.back().second.toStdString();
		for (const KORVINA::ClimateCond & cc : project().m_conditions.m_climateConditions) {
			SCOPED_TRACE(cc.m_name);
			if (!c.files) {
				EXPECT_TRUE(cc.m_filename.str().empty());
				continue;
			}
			EXPECT_EQ(cc.m_filename.str().rfind("${Project Directory}/climate/", 0), 0u) << cc.m_filename.str();
			EXPECT_TRUE(std::filesystem::is_regular_file(m_handler->replacePathPlaceholders(cc.m_filename).str()));
		}
		// undoing the second conversion gives the conditions of the first back
		for (int i = 0; i < commands; ++i)
			m_app.m_undoStack.undo();
		EXPECT_EQ(project().m_conditions.m_climateConditions[0].m_species, "edited after the first conversion");
		EXPECT_EQ(project().m_conditions.m_climateConditions.size(), ccsFirst.size());
	}
}


namespace {

/*! The bytes of a file; empty when there is none. */
std::string bytesOf(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

} // namespace


/*! A second conversion after the user changed the first one's condition in the project and
	edited another one's climate data file by hand, with other weather data: the question names
	both, and until the answer nothing in the folder "climate" changes. Whatever the answer, every
	file of the user stays byte for byte (a project nobody finds may read it); Yes points the
	conditions to new files of the new data, No and Cancel leave no new file. */
TEST_F(ConversionTest, ConvertingAgainLeavesTheUsersClimateFilesUntilTheAnswer) {
	for (const QMessageBox::StandardButton answer : { QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel }) {
		SCOPED_TRACE(answerName(answer));
		savedProjectWithWeather(answer);

		Interface first = indoor("Kitchen", Interface::CTI_IndoorWTA);
		ASSERT_TRUE(KorInterfaceEditDialog().edit(first, -1));
		ASSERT_TRUE(m_questions.isEmpty());
		const std::vector<KORVINA::ClimateCond> ccsFirst = project().m_conditions.m_climateConditions;
		ASSERT_EQ(ccsFirst.size(), 2u);
		std::vector<std::string> files;
		for (const KORVINA::ClimateCond & cc : ccsFirst)
			files.push_back(m_handler->replacePathPlaceholders(cc.m_filename).str());
		// the user's changes: the first condition in the project, the second one's file by hand
		project().m_conditions.m_climateConditions[0].m_species = "edited after the first conversion";
		{
			std::ofstream out(files[1], std::ios::app | std::ios::binary);
			out << "# checked by hand\n";
		}
		const std::vector<std::string> before = { bytesOf(files[0]), bytesOf(files[1]) };
		ASSERT_FALSE(before[0].empty());
		// and a warmer year
		EpwContent warmer;
		warmer.m_temperature = [](unsigned int h) { return 15.0 + static_cast<double>(h % 24) / 4; };
		setLocationClimate(writeEpwFile(m_dir.path("weather2.epw"), warmer));
		const int commandsFirst = m_app.m_undoStack.count();

		// the question comes before any file changed
		std::vector<std::string> atQuestion;
		Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString &, const QString & text,
			QMessageBox::StandardButtons, QMessageBox::StandardButton)
		{
			m_questions << text;
			atQuestion = { bytesOf(files[0]), bytesOf(files[1]) };
			return answer;
		};
		Interface second = indoor("Kitchen", Interface::CTI_IndoorWTA);
		KorInterfaceEditDialog().edit(second, -1);
		ASSERT_EQ(m_questions.size(), 1);
		for (const KORVINA::ClimateCond & cc : ccsFirst)
			EXPECT_TRUE(m_questions[0].contains(QString::fromStdString(cc.m_name))) << m_questions[0].toStdString();
		EXPECT_EQ(atQuestion, before);

		const std::vector<std::string> after = { bytesOf(files[0]), bytesOf(files[1]) };
		EXPECT_EQ(after, before);
		std::vector<std::string> expected = { std::filesystem::path(files[0]).filename().string(),
			std::filesystem::path(files[1]).filename().string() };
		if (answer == QMessageBox::Yes) {
			// the conditions read new files of the warmer year
			for (std::size_t i = 0; i < 2; ++i) {
				const std::string now = m_handler->replacePathPlaceholders(project().m_conditions.m_climateConditions[i].m_filename).str();
				EXPECT_NE(now, files[i]);
				EXPECT_NE(bytesOf(now), before[i]) << i;
				EXPECT_EQ(bytesOf(now).rfind("# Indoor climate data generated for interface 'Kitchen'", 0), 0u);
				expected.push_back(std::filesystem::path(now).filename().string());
			}
			EXPECT_EQ(project().m_conditions.m_climateConditions[0].m_species, ccsFirst[0].m_species);
		}
		else {
			EXPECT_EQ(project().m_conditions.m_climateConditions[0].m_species, "edited after the first conversion");
			for (std::size_t i = 0; i < 2; ++i)
				EXPECT_EQ(project().m_conditions.m_climateConditions[i].m_filename.str(), ccsFirst[i].m_filename.str());
		}
		if (answer == QMessageBox::Cancel) {
			EXPECT_EQ(m_app.m_undoStack.count(), commandsFirst);
		}
		// nothing of the generation is left behind
		std::vector<std::string> inClimate;
		for (const auto & entry : std::filesystem::directory_iterator(m_dir.path("climate")))
			inClimate.push_back(entry.path().filename().string());
		std::sort(inClimate.begin(), inClimate.end());
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(inClimate, expected);
	}
}


// The user renamed a condition of the first conversion (and the references to it): a second
// conversion never replaces the file the renamed condition reads, whatever the answer; the
// question names only conditions the project holds, and no two conditions read one file.
TEST_F(ConversionTest, ConvertingAgainKeepsTheFileOfAConditionTheUserRenamed) {
	for (const std::size_t renamed : { std::size_t(0), std::size_t(1) })
		for (const QMessageBox::StandardButton answer : { QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel }) {
			SCOPED_TRACE(std::to_string(renamed) + " " + answerName(answer));
			savedProjectWithWeather(answer);

			Interface first = indoor("Kitchen", Interface::CTI_IndoorWTA);
			ASSERT_TRUE(KorInterfaceEditDialog().edit(first, -1));
			std::vector<KORVINA::ClimateCond> & ccs = project().m_conditions.m_climateConditions;
			ASSERT_EQ(ccs.size(), 2u);
			const std::string oldName = ccs[renamed].m_name;
			const std::string file = m_handler->replacePathPlaceholders(ccs[renamed].m_filename).str();
			ccs[renamed].m_name = "My kitchen condition";
			for (KORVINA::BoundaryCond & bc : project().m_conditions.m_boundaryConditions)
				for (std::string & r : bc.m_ccReferences)
					if (r == oldName)
						r = "My kitchen condition";
			QStringList held;
			for (const KORVINA::ClimateCond & cc : project().m_conditions.m_climateConditions)
				held << QString::fromStdString(cc.m_name);
			for (const KORVINA::BoundaryCond & bc : project().m_conditions.m_boundaryConditions)
				held << QString::fromStdString(bc.m_name);
			const std::string before = bytesOf(file);
			ASSERT_FALSE(before.empty());

			EpwContent warmer;
			warmer.m_temperature = [](unsigned int h) { return 15.0 + static_cast<double>(h % 24) / 4; };
			setLocationClimate(writeEpwFile(m_dir.path("weather2.epw"), warmer));
			Interface second = indoor("Kitchen", Interface::CTI_IndoorWTA);
			KorInterfaceEditDialog().edit(second, -1);

			EXPECT_TRUE(bytesOf(file) == before) << "the renamed condition's file changed";
			for (const QString & question : m_questions)
				for (const QString & line : question.split('\n')) {
					if (line.startsWith("Kitchen:")) {
						EXPECT_TRUE(held.contains(line)) << line.toStdString() << " is not in the project";
					}
				}
			// the renamed condition still reads its file, and no other condition reads it
			std::map<std::string, std::vector<std::string>> readers;
			for (const KORVINA::ClimateCond & cc : project().m_conditions.m_climateConditions)
				if (cc.m_kind == KORVINA::ClimateCond::CK_TabulatedData)
					readers[m_handler->replacePathPlaceholders(cc.m_filename).str()].push_back(cc.m_name);
			EXPECT_EQ(readers[file], std::vector<std::string>{ "My kitchen condition" });
			for (const auto & r : readers) {
				EXPECT_EQ(r.second.size(), 1u) << r.first;
				EXPECT_FALSE(bytesOf(r.first).empty()) << r.first;
			}
			// nothing of the generation is left behind
			for (const auto & entry : std::filesystem::directory_iterator(m_dir.path("climate")))
				EXPECT_NE(entry.path().filename().string().rfind(".conversion-", 0), 0u) << entry.path();
		}
}


namespace {

/*! Every file of the folder "climate" with its bytes. */
std::map<std::string, std::string> climateFiles(const std::string & dir) {
	std::map<std::string, std::string> files;
	std::error_code ec;
	for (const auto & entry : std::filesystem::directory_iterator(dir, ec))
		files[entry.path().filename().string()] = bytesOf(entry.path().string());
	return files;
}

} // namespace


/*! A second conversion of an interface of the same name where the files of the first one are
	not this project's to replace: another project in the folder reads them, or the user deleted
	the conditions that read them. Whatever the answer, those files stay byte for byte, the
	question (if any) names only conditions the project holds, and on success every condition the
	detailed interface refers to is in the project, reading a file of its own. */
TEST_F(ConversionTest, ConvertingAgainNeverReplacesFilesThisProjectDoesNotRead) {
	enum Road { OtherProject, CopyOfTheProject, ConditionsDeleted };
	for (const Road road : { OtherProject, CopyOfTheProject, ConditionsDeleted })
		for (const QMessageBox::StandardButton answer : { QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel }) {
			// where nothing is asked, one answer stands for all
			if (road != CopyOfTheProject && answer != QMessageBox::Yes)
				continue;
			SCOPED_TRACE(std::to_string(road) + " " + answerName(answer));
			savedProjectWithWeather(answer);
			Interface first = indoor("Kitchen", Interface::CTI_IndoorWTA);
			ASSERT_TRUE(KorInterfaceEditDialog().edit(first, -1));
			saveProject();
			const std::map<std::string, std::string> firstFiles = climateFiles(m_dir.path("climate"));
			ASSERT_EQ(firstFiles.size(), 2u);

			if (road == OtherProject) {
				m_handler->newProject(nullptr);
				ASSERT_EQ(m_handler->saveProject(nullptr, QString::fromStdString(m_dir.path("flat.k6p")), false), 0);
			}
			else if (road == CopyOfTheProject) {
				// "Save as" beside it: both project files read the same files
				ASSERT_EQ(m_handler->saveProject(nullptr, QString::fromStdString(m_dir.path("flat.k6p")), false), 0);
			}
			else {
				project().m_conditions.m_climateConditions.clear();
				project().m_conditions.m_boundaryConditions.clear();
			}
			QStringList held;
			for (const KORVINA::ClimateCond & cc : project().m_conditions.m_climateConditions)
				held << QString::fromStdString(cc.m_name);
			for (const KORVINA::BoundaryCond & bc : project().m_conditions.m_boundaryConditions)
				held << QString::fromStdString(bc.m_name);
			EpwContent warmer;
			warmer.m_temperature = [](unsigned int h) { return 15.0 + static_cast<double>(h % 24) / 4; };
			setLocationClimate(writeEpwFile(m_dir.path("weather2.epw"), warmer));
			Interface second = indoor("Kitchen", Interface::CTI_IndoorWTA);
			const bool converted = KorInterfaceEditDialog().edit(second, -1);

			// the first conversion's files are untouched
			const std::map<std::string, std::string> after = climateFiles(m_dir.path("climate"));
			for (const auto & file : firstFiles) {
				ASSERT_EQ(after.count(file.first), 1u) << file.first;
				EXPECT_TRUE(after.at(file.first) == file.second) << file.first << " changed";
			}
			// nothing to keep: no question; else one about conditions the project holds
			if (road == CopyOfTheProject) {
				ASSERT_EQ(m_questions.size(), 1);
				for (const QString & line : m_questions[0].split('\n'))
					if (line.startsWith("Kitchen:")) {
						EXPECT_TRUE(held.contains(line)) << line.toStdString() << " is not in the project";
					}
			}
			else {
				EXPECT_TRUE(m_questions.isEmpty()) << m_questions.join("|").toStdString();
				EXPECT_TRUE(converted);
			}
			if (!converted)
				continue;
			EXPECT_TRUE(m_criticals.empty());
			// every reference of the detailed interface resolves, and the conditions read files of their own
			const KORVINA::Conditions & conditions = project().m_conditions;
			for (const std::string & bcName : second.m_bcReferences) {
				const auto bc = std::find_if(conditions.m_boundaryConditions.begin(), conditions.m_boundaryConditions.end(),
					[&](const KORVINA::BoundaryCond & b) { return b.m_name == bcName; });
				ASSERT_NE(bc, conditions.m_boundaryConditions.end()) << bcName;
				for (const std::string & ccName : bc->m_ccReferences) {
					if (ccName.empty())
						continue;
					EXPECT_TRUE(std::any_of(conditions.m_climateConditions.begin(), conditions.m_climateConditions.end(),
						[&](const KORVINA::ClimateCond & cc) { return cc.m_name == ccName; })) << "dangling " << ccName;
				}
			}
			ASSERT_EQ(conditions.m_climateConditions.size(), 2u);
			for (const KORVINA::ClimateCond & cc : conditions.m_climateConditions) {
				const std::string file = std::filesystem::path(m_handler->replacePathPlaceholders(cc.m_filename).str()).filename().string();
				const bool kept = road == CopyOfTheProject && answer == QMessageBox::No;
				EXPECT_EQ(firstFiles.count(file), kept ? 1u : 0u) << cc.m_name << " reads " << file;
				EXPECT_FALSE(after.at(file).empty()) << file;
			}
		}
}


/*! Yes points the conditions to new files and leaves those of the earlier conversion as they
	are; undoing the conversion lets the conditions read them again, redoing it the new ones. */
TEST_F(ConversionTest, UndoingAConversionLetsTheConditionsReadTheirFormerFiles) {
	m_handler->newProject(nullptr);
	saveProject();
	weather();
	m_app.m_undoStack.clear();
	Interface first = indoor("Kitchen", Interface::CTI_IndoorWTA);
	ASSERT_TRUE(KorInterfaceEditDialog().edit(first, -1));
	project().m_conditions.m_climateConditions[0].m_species = "edited";
	const std::vector<KORVINA::ClimateCond> ccsBefore = project().m_conditions.m_climateConditions;
	const std::map<std::string, std::string> before = climateFiles(m_dir.path("climate"));
	const int commands = m_app.m_undoStack.count();
	const auto readNow = [&]() {
		std::map<std::string, std::string> read;
		for (const KORVINA::ClimateCond & cc : project().m_conditions.m_climateConditions) {
			const std::string path = m_handler->replacePathPlaceholders(cc.m_filename).str();
			read[cc.m_name] = bytesOf(path);
		}
		return read;
	};
	const std::map<std::string, std::string> readBefore = readNow();

	EpwContent warmer;
	warmer.m_temperature = [](unsigned int h) { return 15.0 + static_cast<double>(h % 24) / 4; };
	setLocationClimate(writeEpwFile(m_dir.path("weather2.epw"), warmer));
	m_answer = QMessageBox::Yes;
	Interface second = indoor("Kitchen", Interface::CTI_IndoorWTA);
	ASSERT_TRUE(KorInterfaceEditDialog().edit(second, -1));
	ASSERT_EQ(m_questions.size(), 1);
	const std::map<std::string, std::string> readAfter = readNow();
	for (const auto & read : readBefore)
		ASSERT_NE(readAfter.at(read.first), read.second) << read.first;
	const std::map<std::string, std::string> all = climateFiles(m_dir.path("climate"));
	EXPECT_EQ(all.size(), 2 * before.size());
	for (const auto & file : before)
		EXPECT_TRUE(all.at(file.first) == file.second) << file.first << " changed";

	const int added = m_app.m_undoStack.count() - commands;
	ASSERT_GT(added, 1);
	while (m_app.m_undoStack.index() > commands)
		m_app.m_undoStack.undo();
	EXPECT_TRUE(readNow() == readBefore) << "the conditions do not read the files of the first conversion";
	ASSERT_EQ(project().m_conditions.m_climateConditions.size(), ccsBefore.size());
	EXPECT_EQ(project().m_conditions.m_climateConditions[0].m_species, "edited");
	while (m_app.m_undoStack.canRedo())
		m_app.m_undoStack.redo();
	EXPECT_TRUE(readNow() == readAfter) << "redo does not read the new files again";
	EXPECT_TRUE(climateFiles(m_dir.path("climate")) == all);
}


namespace {

/*! Two climate files a conversion replaced, the undo step that holds their bytes, and the messages
	the step gives. The files hold the new bytes, as after the conversion. */
class ReplacedFilesStep : public ::testing::Test {
protected:
	ReplacedFilesStep() {
		Panelo::Dialogs::hooks().information = [this](QWidget *, const QString &, const QString & text) { m_informations << text; };
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString &, const QString & text) { m_criticals << text; };
		// the second file is large, so that a full disk lets the first one through and stops at it
		m_old = { std::string(100, 'a'), std::string(5000, 'b') };
		m_new = { std::string(120, 'A'), std::string(6000, 'B') };
		std::vector<KorUndoReplaceClimateFiles::File> files;
		for (int i = 0; i < 2; ++i) {
			m_paths.push_back(m_dir.path(i == 0 ? "Inside_T.ccd" : "Inside_RH.ccd"));
			write(i, m_new[i]);
			files.push_back({ QString::fromStdString(m_paths[i]), QByteArray(m_old[i].data(), int(m_old[i].size())),
				QByteArray(m_new[i].data(), int(m_new[i].size())) });
		}
		m_stack.push(new KorUndoReplaceClimateFiles("conversion", files));
	}
	~ReplacedFilesStep() override { Panelo::Dialogs::restoreDefaults(); }

	void write(int i, const std::string & bytes) {
		std::ofstream out(m_paths[i], std::ios::binary | std::ios::trunc);
		out << bytes;
	}
	/*! The first file becomes a link to "mine.ccd", which holds its bytes. */
	void linkFirst() {
		std::filesystem::rename(m_paths[0], m_dir.path("mine.ccd"));
		std::filesystem::create_symlink("mine.ccd", m_paths[0]);
	}
	std::vector<std::string> contents() const {
		std::vector<std::string> now;
		for (const std::string & path : m_paths) {
			std::ifstream in(path, std::ios::binary);
			now.push_back(in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(missing)"));
		}
		return now;
	}
	/*! After a step refused in one direction (undoing or not) that left the files as they were:
		the other direction leaves them, the next one in this direction writes them. */
	void expectBothDirectionsStillWork(bool undoing) {
		if (undoing) {
			m_stack.redo();
			EXPECT_EQ(contents(), m_new);
			m_stack.undo();
			EXPECT_EQ(contents(), m_old);
			m_stack.redo();
		}
		else {
			m_stack.undo();
			EXPECT_EQ(contents(), m_old);
			m_stack.redo();
			EXPECT_EQ(contents(), m_new);
		}
	}
	/*! Names of files other than the climate files left in the folder (temporary files). */
	std::vector<std::string> leftovers() const {
		std::vector<std::string> names;
		for (const auto & entry : std::filesystem::directory_iterator(m_dir.str()))
			if (entry.path().extension() != ".ccd")
				names.push_back(entry.path().filename().string());
		return names;
	}

	KorvinaTest::ScratchDir		m_dir;
	std::vector<std::string>	m_paths, m_old, m_new;
	QUndoStack					m_stack;
	QStringList					m_informations, m_criticals;
};

} // namespace


/*! Undo and redo replace a file only while it holds the bytes the step left there: a file the user
	edited or removed since is kept as it is and named, the others go back and forth. */
TEST_F(ReplacedFilesStep, UndoAndRedoKeepTheFilesTheUserChangedSince) {
	const std::string edited = "# edited by hand\n";
	const struct Case {
		const char *	what;
		std::function<void()>	beforeUndo, beforeRedo;
		std::vector<std::string>	afterUndo, afterRedo;	// "" for the step's own bytes
		bool			namedOnUndo, namedOnRedo;			// the first file named in a message
	} cases[] = {
		{ "nothing changed", nullptr, nullptr, { "", "" }, { "", "" }, false, false },
		{ "edited before the undo", [&]() { write(0, edited); }, nullptr,
		  { edited, "" }, { edited, "" }, true, true },
		{ "edited between undo and redo", nullptr, [&]() { write(0, edited); },
		  { "", "" }, { edited, "" }, false, true },
		{ "removed before the undo", [&]() { std::filesystem::remove(m_paths[0]); }, nullptr,
		  { "(missing)", "" }, { "(missing)", "" }, true, true },
		// the user keeps the file elsewhere and links it in: the file there follows the step
		{ "made a link before the undo", [&]() { linkFirst(); }, nullptr, { "", "" }, { "", "" }, false, false },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		std::filesystem::remove(m_dir.path("mine.ccd"));
		for (int i = 0; i < 2; ++i) {
			std::filesystem::remove(m_paths[i]);
			write(i, m_new[i]);
		}
		const bool linked = std::string(c.what).find("link") != std::string::npos;
		m_informations.clear();
		const auto expected = [&](const std::vector<std::string> & row, const std::vector<std::string> & own) {
			return std::vector<std::string>{ row[0].empty() ? own[0] : row[0], row[1].empty() ? own[1] : row[1] };
		};
		const auto named = [&]() { return m_informations.join("|").contains(QString::fromStdString(m_paths[0])); };
		if (c.beforeUndo)
			c.beforeUndo();
		m_stack.undo();
		EXPECT_EQ(contents(), expected(c.afterUndo, m_old));
		EXPECT_EQ(named(), c.namedOnUndo) << m_informations.join("|").toStdString();
		EXPECT_FALSE(m_informations.join("|").contains(QString::fromStdString(m_paths[1])));
		m_informations.clear();
		if (c.beforeRedo)
			c.beforeRedo();
		m_stack.redo();
		EXPECT_EQ(contents(), expected(c.afterRedo, m_new));
		EXPECT_EQ(named(), c.namedOnRedo) << m_informations.join("|").toStdString();
		EXPECT_TRUE(m_criticals.isEmpty()) << m_criticals.join("|").toStdString();
		EXPECT_TRUE(leftovers().empty());
		EXPECT_EQ(std::filesystem::is_symlink(m_paths[0]), linked);
	}
}


/*! A file that cannot be replaced without harm (write-protected, or with a second hard link that
	a replacement would separate) stops the undo before any file changes, and is named with the
	reason (not a full disk). */
TEST_F(ReplacedFilesStep, AFileThatCannotBeReplacedChangesNoneAndTells) {
	const struct Case {
		const char *	what;
		std::function<void()>	arrange, restore;
		const char *	reason;
	} cases[] = {
		{ "write-protected", [&]() { std::filesystem::permissions(m_paths[1], std::filesystem::perms::owner_read
			| std::filesystem::perms::group_read | std::filesystem::perms::others_read); },
		  [&]() { std::filesystem::permissions(m_paths[1], std::filesystem::perms::owner_all); }, "(it is write-protected)" },
		{ "a second hard link", [&]() { std::filesystem::create_hard_link(m_paths[1], m_dir.path("copy.ccd")); },
		  [&]() { std::filesystem::remove(m_dir.path("copy.ccd")); }, "(it has 2 hard links, which replacing it would separate)" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		for (int i = 0; i < 2; ++i)
			write(i, m_new[i]);
		m_criticals.clear();
		c.arrange();
		m_stack.undo();
		EXPECT_EQ(contents(), m_new);
		ASSERT_EQ(m_criticals.size(), 1);
		EXPECT_TRUE(m_criticals[0].contains(QString::fromStdString(m_paths[1]))) << m_criticals[0].toStdString();
		EXPECT_TRUE(m_criticals[0].contains(c.reason)) << m_criticals[0].toStdString();
		EXPECT_FALSE(m_criticals[0].contains("disk full")) << m_criticals[0].toStdString();
		EXPECT_TRUE(leftovers().empty());
		c.restore();
		m_stack.redo();
	}
}


/*! An undo or a redo that cannot write every file (a file size limit reached) writes none, leaves no
	temporary file and names the files in a message with the system's reason (no guess of a full
	disk); once the file may grow the files follow the step again. */
TEST_F(ReplacedFilesStep, AFullDiskChangesNoFileAndTells) {
	for (const bool undoing : { true, false }) {
		SCOPED_TRACE(undoing ? "undo" : "redo");
		for (int i = 0; i < 2; ++i)
			write(i, m_new[i]);
		if (!undoing)
			m_stack.undo();
		const std::vector<std::string> before = contents();
		m_criticals.clear();
		{
			KorvinaTest::FullDisk full(1000);
			if (undoing)
				m_stack.undo();
			else
				m_stack.redo();
		}
		EXPECT_EQ(contents(), before);
		ASSERT_EQ(m_criticals.size(), 1);
		EXPECT_TRUE(m_criticals[0].contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << m_criticals[0].toStdString();
		EXPECT_FALSE(m_criticals[0].contains("disk full")) << m_criticals[0].toStdString();
		for (const std::string & path : m_paths)
			EXPECT_TRUE(m_criticals[0].contains(QString::fromStdString(path))) << m_criticals[0].toStdString();
		EXPECT_TRUE(leftovers().empty());
		// the files still hold what they had
		expectBothDirectionsStillWork(undoing);
		EXPECT_EQ(m_criticals.size(), 1);
		EXPECT_TRUE(m_informations.isEmpty()) << m_informations.join("|").toStdString();
	}
}


/*! The folder renamed away at the very instant of a file's rename, a copy of it put at its name: the
	undo tells that file as not written (the file at its name keeps its bytes), names the file put in
	place before as replaced, and the redo after it puts the files as the step has them again. */
TEST_F(ReplacedFilesStep, AFolderRenamedAtTheInstantOfARenameIsTold) {
	const std::string folder = m_dir.str();
	const std::string moved = folder + ".moved";
	beforeRenameToEnding = std::filesystem::path(m_paths[1]).filename().string();
	beforeRenameTo = [&]() {
		std::filesystem::rename(folder, moved);
		std::filesystem::create_directory(folder);
		for (const std::string & path : m_paths)
			std::filesystem::copy_file(moved + "/" + std::filesystem::path(path).filename().string(), path);
	};
	m_stack.undo();
	const bool hookRan = !beforeRenameTo;
	beforeRenameTo = nullptr;
	EXPECT_TRUE(hookRan) << "no rename of the second file";
	// (the copy took the first file as put in place; the second one's old bytes went to the folder moved)
	const std::vector<std::string> atName = contents();
	std::filesystem::remove_all(folder);
	std::filesystem::rename(moved, folder);
	EXPECT_EQ(atName, (std::vector<std::string>{ m_old[0], m_new[1] }));
	EXPECT_EQ(contents(), m_old);
	ASSERT_EQ(m_criticals.size(), 1);
	const QString box = m_criticals[0];
	EXPECT_TRUE(box.contains("'" + QString::fromStdString(m_paths[1]) + "' (its folder was renamed")) << box.toStdString();
	EXPECT_TRUE(box.contains("replaced already:\n" + QString::fromStdString(m_paths[0]))) << box.toStdString();
	EXPECT_TRUE(box.contains("keep the data they had:\n" + QString::fromStdString(m_paths[1]))) << box.toStdString();
	EXPECT_TRUE(leftovers().empty());
}


/*! A file that cannot be read when it is looked at (not gone: an input/output error, no permission)
	is not taken for one the user changed: nothing is undone or redone, and a box names it with the
	system's reason; once it can be read the step goes on as before. */
TEST_F(ReplacedFilesStep, AFileThatCannotBeReadChangesNoneAndSaysWhy) {
	const struct Case {
		int		file;
		int		error;
	} cases[] = { { 0, EIO }, { 1, EIO }, { 1, EACCES } };
	for (const bool undoing : { true, false })
		for (const Case & c : cases) {
			SCOPED_TRACE(std::string(undoing ? "undo, " : "redo, ") + m_paths[c.file] + ": " + std::strerror(c.error));
			for (int i = 0; i < 2; ++i)
				write(i, m_new[i]);
			if (!undoing)
				m_stack.undo();
			const std::vector<std::string> before = contents();
			m_criticals.clear();
			m_informations.clear();
			openHook.m_ending = std::filesystem::path(m_paths[c.file]).filename().string();
			openHook.m_error = c.error;
			if (undoing)
				m_stack.undo();
			else
				m_stack.redo();
			const bool hookRan = openHook.m_error == 0;
			openHook = OpenHook();
			EXPECT_TRUE(hookRan) << "the file was not opened";
			EXPECT_EQ(contents(), before);
			EXPECT_TRUE(m_informations.isEmpty()) << m_informations.join("|").toStdString();
			ASSERT_EQ(m_criticals.size(), 1);
			const std::string box = m_criticals[0].toStdString();
			EXPECT_NE(box.find("'" + m_paths[c.file] + "' (" + std::strerror(c.error) + ")"), std::string::npos) << box;
			EXPECT_TRUE(leftovers().empty());
			// readable again
			expectBothDirectionsStillWork(undoing);
			EXPECT_EQ(m_criticals.size(), 1);
		}
}


/*! The climate files reached through a folder link that is pointed at another folder with files of
	the same names (or their folder replaced by an empty one) just after a file was looked at: the
	undo writes no file, neither in the other folder (never looked at) nor in the one looked at, and
	a box says the folder was renamed or replaced. */
TEST_F(ReplacedFilesStep, AFolderRepointedOrReplacedAfterTheLookGetsNothing) {
	const std::string theirs = "THEIR OWN CLIMATE DATA\n";
	const struct Case {
		const char *	what;
		bool			linked;		// the step names the files through the link "clim" -> "A"
		int				lookedAt;	// the file looked at just before the change
	} cases[] = {
		{ "the link pointed at another folder after the second look", true, 1 },
		{ "the link pointed at another folder after the first look", true, 0 },
		{ "the folder replaced by an empty one after the looks", false, 1 },
	};
	const std::string a = m_dir.path("A"), b = m_dir.path("B"), link = m_dir.path("clim");
	const char * const names[] = { "Inside_T.ccd", "Inside_RH.ccd" };
	const auto folderContents = [](const std::string & folder) {
		std::map<std::string, std::string> files;
		if (std::filesystem::is_directory(folder))
			for (const auto & entry : std::filesystem::directory_iterator(folder)) {
				std::ifstream in(entry.path(), std::ios::binary);
				files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
			}
		return files;
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		for (const std::string & folder : { a, a + ".moved", b, link })
			std::filesystem::remove_all(folder);
		std::filesystem::create_directory(a);
		std::filesystem::create_directory(b);
		std::filesystem::create_directory_symlink("A", link);
		std::vector<KorUndoReplaceClimateFiles::File> files;
		for (int i = 0; i < 2; ++i) {
			std::ofstream(a + "/" + names[i], std::ios::binary) << m_new[i];
			std::ofstream(b + "/" + names[i], std::ios::binary) << theirs;
			const std::string path = (c.linked ? link : a) + "/" + names[i];
			files.push_back({ QString::fromStdString(path), QByteArray(m_old[i].data(), int(m_old[i].size())),
				QByteArray(m_new[i].data(), int(m_new[i].size())) });
		}
		const std::map<std::string, std::string> looked = folderContents(a), other = folderContents(b);
		QUndoStack stack;
		stack.push(new KorUndoReplaceClimateFiles("conversion", files));
		m_criticals.clear();
		m_informations.clear();
		openHook.m_ending = names[c.lookedAt];
		openHook.m_after = [&]() {
			if (c.linked) {
				std::filesystem::remove(link);
				std::filesystem::create_directory_symlink("B", link);
			}
			else {
				std::filesystem::rename(a, a + ".moved");
				std::filesystem::create_directory(a);
			}
		};
		stack.undo();
		const bool hookRan = !openHook.m_after;
		openHook = OpenHook();
		EXPECT_TRUE(hookRan) << "the file was not opened";
		EXPECT_EQ(folderContents(b), other);
		EXPECT_EQ(folderContents(c.linked ? a : a + ".moved"), looked);
		if (!c.linked) {
			EXPECT_TRUE(folderContents(a).empty());
		}
		EXPECT_TRUE(m_informations.isEmpty()) << m_informations.join("|").toStdString();
		ASSERT_EQ(m_criticals.size(), 1);
		EXPECT_TRUE(m_criticals[0].contains("renamed or replaced")) << m_criticals[0].toStdString();
		stack.clear();
	}
}


/*! A second conversion replaces the files of the first one only when nothing else reads them:
	another project in the folder that refers to them in any form (its own placeholder, "./" or
	"//" in the path, a folder linked to the climate folder), or another condition of this project
	reading them through a linked folder. Whatever the form, the answer Yes leaves them byte for
	byte and the new files get free names. */
TEST_F(ConversionTest, ConvertingAgainKeepsFilesReadThroughAnyForm) {
	const std::string climate = "${Project Directory}/climate/";
	const struct Case {
		const char *	what;
		std::string		form;			// replaces the climate folder in the references
		bool			ownPlaceholder;	// the other project defines ${Shared Climate}
		bool			linkedFolder;	// "clim" beside the project links to "climate"
		bool			thisProject;	// a copy of a condition in the open project, not another project
		std::string		otherFile = "flat.k6p";	// where the other project lies
	} cases[] = {
		{ "its own placeholder", "${Shared Climate}/", true, false, false },
		{ "a dot folder", climate + "./", false, false, false },
		{ "a double slash", climate + "/", false, false, false },
		{ "a linked folder", "${Project Directory}/clim/", false, true, false },
		{ "this project, through a linked folder", "${Project Directory}/clim/", false, true, true },
		{ "a project in a folder below, through ..", "${Project Directory}/../climate/", false, false, false, "variants/flat.k6p" },
		{ "a project two folders below, by an absolute path", m_dir.path("climate") + "/", false, false, false,
			"variants/old/FLAT.K6P" },
		{ "a project in a folder below, relative through a linked folder", "../clim/", false, true, false, "variants/flat.k6p" },
		{ "a project in a folder below, through its own placeholder", "${Shared Climate}/", true, false, false,
			"variants/flat.k6p" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		savedProjectWithWeather(QMessageBox::Yes);
		Interface first = indoor("Kitchen", Interface::CTI_IndoorWTA);
		ASSERT_TRUE(KorInterfaceEditDialog().edit(first, -1));
		saveProject();
		const std::map<std::string, std::string> firstFiles = climateFiles(m_dir.path("climate"));
		ASSERT_EQ(firstFiles.size(), 2u);
		if (c.linkedFolder)
			std::filesystem::create_directory_symlink("climate", m_dir.path("clim"));
		const auto relinked = [&](std::string text) {
			for (std::size_t at = text.find(climate); at != std::string::npos; at = text.find(climate, at + c.form.size()))
				text.replace(at, climate.size(), c.form);
			return text;
		};
		// the files read elsewhere
		std::vector<std::string> readElsewhere;
		for (const auto & file : firstFiles)
			readElsewhere.push_back(file.first);
		if (c.thisProject) {
			readElsewhere = { std::filesystem::path(m_handler->replacePathPlaceholders(
				project().m_conditions.m_climateConditions[0].m_filename).str()).filename().string() };
			const KORVINA::ClimateCond original = project().m_conditions.m_climateConditions[0];
			KORVINA::ClimateCond copy = original;
			copy.m_name = "Kitchen copy";
			copy.m_filename = ZEK::Path(relinked(original.m_filename.str()));
			ASSERT_NE(copy.m_filename.str(), original.m_filename.str());
			project().m_conditions.m_climateConditions.push_back(copy);
		}
		else {
			const std::string original = bytesOf(m_dir.path("house.k6p"));
			std::string text = relinked(original);
			ASSERT_NE(text, original);
			if (c.ownPlaceholder) {
				const std::size_t at = text.find("<ProjectInfo");
				ASSERT_NE(at, std::string::npos);
				text.insert(at, "<DirectoryPlaceholders>\n\t\t<Placeholder name=\"Shared Climate\">" + m_dir.path("climate")
					+ "</Placeholder>\n\t</DirectoryPlaceholders>\n\t");
			}
			std::filesystem::create_directories(std::filesystem::path(m_dir.path(c.otherFile)).parent_path());
			std::ofstream(m_dir.path(c.otherFile), std::ios::binary) << text;
		}
		EpwContent warmer;
		warmer.m_temperature = [](unsigned int h) { return 15.0 + static_cast<double>(h % 24) / 4; };
		setLocationClimate(writeEpwFile(m_dir.path("weather2.epw"), warmer));
		Interface second = indoor("Kitchen", Interface::CTI_IndoorWTA);
		ASSERT_TRUE(KorInterfaceEditDialog().edit(second, -1));
		EXPECT_TRUE(m_criticals.empty());
		const std::map<std::string, std::string> after = climateFiles(m_dir.path("climate"));
		for (const std::string & name : readElsewhere) {
			ASSERT_EQ(after.count(name), 1u) << name;
			EXPECT_TRUE(after.at(name) == firstFiles.at(name)) << name << " replaced";
		}
		// the new data in files of their own
		EXPECT_EQ(after.size(), 2 * firstFiles.size());
		std::filesystem::remove(m_dir.path(c.otherFile));
		std::filesystem::remove_all(m_dir.path("variants"));
		std::filesystem::remove(m_dir.path("clim"));
	}
}


/*! Where the folder is too deep to search for every project file that may read the files of the
	first conversion, a second conversion takes free names and leaves those files byte for byte. */
TEST_F(ConversionTest, ConvertingAgainBesideFoldersTooDeepToSearchTakesFreeNames) {
	savedProjectWithWeather(QMessageBox::Yes);
	Interface first = indoor("Kitchen", Interface::CTI_IndoorWTA);
	ASSERT_TRUE(KorInterfaceEditDialog().edit(first, -1));
	saveProject();
	const std::map<std::string, std::string> firstFiles = climateFiles(m_dir.path("climate"));
	ASSERT_EQ(firstFiles.size(), 2u);
	std::filesystem::create_directories(m_dir.path("a/b/c/d/e/f/g/h/i/j"));
	EpwContent warmer;
	warmer.m_temperature = [](unsigned int h) { return 15.0 + static_cast<double>(h % 24) / 4; };
	setLocationClimate(writeEpwFile(m_dir.path("weather2.epw"), warmer));
	Interface second = indoor("Kitchen", Interface::CTI_IndoorWTA);
	ASSERT_TRUE(KorInterfaceEditDialog().edit(second, -1));
	EXPECT_TRUE(m_criticals.empty());
	const std::map<std::string, std::string> after = climateFiles(m_dir.path("climate"));
	for (const auto & file : firstFiles) {
		ASSERT_EQ(after.count(file.first), 1u) << file.first;
		EXPECT_TRUE(after.at(file.first) == file.second) << file.first << " replaced";
	}
	EXPECT_EQ(after.size(), 4u);
}


/*! Readers no search of the project folder finds (a project in the folder above or beside it),
	and another editor that wrote a file and saved a project while the question was open: Yes
	leaves every file there byte for byte, the new files take names that nothing holds at the
	moment they are moved in, and the conditions read them. */
TEST_F(ConversionTest, ConvertingAgainNeverReplacesAFileAnyoneMayRead) {
	enum Road { ReaderAboveByAbsolutePath, ReaderBesideThroughDotDot, WrittenDuringTheQuestion, AFolderInPlaceOfAFile };
	for (const Road road : { ReaderAboveByAbsolutePath, ReaderBesideThroughDotDot, WrittenDuringTheQuestion, AFolderInPlaceOfAFile }) {
		SCOPED_TRACE(road);
		std::filesystem::remove_all(m_dir.str());
		std::filesystem::create_directories(m_dir.path("p"));
		m_handler->newProject(nullptr);
		ASSERT_EQ(m_handler->saveProject(nullptr, QString::fromStdString(m_dir.path("p/house.k6p")), false), 0);
		weather();
		m_app.m_undoStack.clear();
		m_questions.clear();
		Interface first = indoor("Kitchen", Interface::CTI_IndoorWTA);
		ASSERT_TRUE(KorInterfaceEditDialog().edit(first, -1));
		ASSERT_EQ(m_handler->saveProject(nullptr, QString::fromStdString(m_dir.path("p/house.k6p")), false), 0);
		const std::string climate = m_dir.path("p/climate");
		std::map<std::string, std::string> firstFiles = climateFiles(climate);
		ASSERT_EQ(firstFiles.size(), 2u);
		if (road == AFolderInPlaceOfAFile) {
			// the user put a folder where the first condition's file was
			const std::string name = firstFiles.begin()->first;
			std::filesystem::remove(climate + "/" + name);
			std::filesystem::create_directories(climate + "/" + name + "/mine");
			firstFiles = climateFiles(climate);
		}
		const std::string saved = bytesOf(m_dir.path("p/house.k6p"));
		const auto readerOf = [&](const std::string & folderForm) {
			std::string text = saved;
			const std::string own = "${Project Directory}/climate/";
			for (std::size_t at = text.find(own); at != std::string::npos; at = text.find(own, at + folderForm.size()))
				text.replace(at, own.size(), folderForm);
			return text;
		};
		if (road == ReaderAboveByAbsolutePath)
			std::ofstream(m_dir.path("reader.k6p"), std::ios::binary) << readerOf(climate + "/");
		else if (road == ReaderBesideThroughDotDot) {
			std::filesystem::create_directories(m_dir.path("q"));
			std::ofstream(m_dir.path("q/reader.k6p"), std::ios::binary) << readerOf("${Project Directory}/../p/climate/");
		}
		// the names a second conversion would take first
		std::map<std::string, std::string> theirs;
		if (road == WrittenDuringTheQuestion)
			Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString &, const QString & text,
				QMessageBox::StandardButtons, QMessageBox::StandardButton)
			{
				m_questions << text;
				// a file at the first free name, and a project that refers to the next one
				std::string referred;
				for (const auto & file : firstFiles) {
					const std::filesystem::path name(file.first);
					const std::string written = name.stem().string() + "_2" + name.extension().string();
					theirs[written] = "written by another editor\n";
					std::ofstream(climate + "/" + written, std::ios::binary) << theirs[written];
					referred += "<Filename>${Project Directory}/climate/" + name.stem().string() + "_3"
						+ name.extension().string() + "</Filename>\n";
				}
				std::ofstream(m_dir.path("p/other.k6p"), std::ios::binary) << "<KorvinaProject>\n" << referred << "</KorvinaProject>\n";
				return QMessageBox::Yes;
			};
		else
			m_answer = QMessageBox::Yes;

		EpwContent warmer;
		warmer.m_temperature = [](unsigned int h) { return 15.0 + static_cast<double>(h % 24) / 4; };
		setLocationClimate(writeEpwFile(m_dir.path("p/weather2.epw"), warmer));
		Interface second = indoor("Kitchen", Interface::CTI_IndoorWTA);
		ASSERT_TRUE(KorInterfaceEditDialog().edit(second, -1));
		EXPECT_TRUE(m_criticals.empty());
		ASSERT_EQ(m_questions.size(), 1);

		const std::map<std::string, std::string> after = climateFiles(climate);
		for (const auto & file : firstFiles) {
			ASSERT_EQ(after.count(file.first), 1u) << file.first;
			EXPECT_TRUE(after.at(file.first) == file.second) << file.first << " replaced";
		}
		for (const auto & file : theirs) {
			ASSERT_EQ(after.count(file.first), 1u) << file.first;
			EXPECT_EQ(after.at(file.first), file.second) << file.first << " replaced";
		}
		ASSERT_EQ(project().m_conditions.m_climateConditions.size(), 2u);
		for (const KORVINA::ClimateCond & cc : project().m_conditions.m_climateConditions) {
			const std::string path = m_handler->replacePathPlaceholders(cc.m_filename).str();
			const std::string name = std::filesystem::path(path).filename().string();
			EXPECT_EQ(firstFiles.count(name) + theirs.count(name), 0u) << cc.m_name << " reads " << name;
			EXPECT_EQ(name.find("_3."), std::string::npos) << "a name another project refers to: " << name;
			EXPECT_EQ(bytesOf(path).rfind("# Indoor climate data generated for interface 'Kitchen'", 0), 0u) << name;
		}
		Panelo::Dialogs::hooks().questionWithButtons = [this](QWidget *, const QString &, const QString & text,
			QMessageBox::StandardButtons, QMessageBox::StandardButton)
		{
			m_questions << text;
			return m_answer;
		};
	}
}


// an interface whose generated climate files would be those of another interface ("Room:1" and
// "Room?1" both write "Room_1_...") is refused with both names before anything is written; a
// name of its own, another model or the interface itself in place of the one it edits converts
TEST_F(ConversionTest, InterfacesWritingOneGeneratedClimateFileAreRefused) {
	const struct Case {
		const char *					name;
		Interface::climateTypeIndoor_t	model;
		int								index;
		bool							refused;
	} cases[] = {
		{ "Room?1", Interface::CTI_IndoorWTA2025, -1, true },
		{ "Room_1", Interface::CTI_IndoorWTA2025, -1, true },
		{ "Room-1", Interface::CTI_IndoorWTA2025, -1, false },
		{ "Room?1", Interface::CTI_IndoorWTA, -1, false },
		{ "Room?1", Interface::CTI_IndoorWTA2025, 0, false },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.index));
		savedProjectWithWeather(QMessageBox::Yes);
		Interface room = indoor("Room:1", Interface::CTI_IndoorWTA2025);
		room.setInterfaceModel();
		project().m_conditions.m_interfaces = { room };
		m_criticals.clear();
		KorInterfaceEditDialog d;
		Interface iface = indoor(c.name, c.model);
		const bool accepted = d.edit(iface, c.index);
		EXPECT_EQ(accepted, !c.refused);
		if (c.refused) {
			ASSERT_EQ(m_criticals.size(), 1u);
			EXPECT_EQ(m_criticals[0].second, QString("Interfaces 'Room:1' and '%1' would both write the generated climate "
				"file 'Room_1_IndoorTemperatureWTA2025.ccd': the one written last would replace the other. Give one "
				"of them another name.").arg(c.name));
			EXPECT_EQ(m_app.m_undoStack.count(), 0);
			EXPECT_FALSE(std::filesystem::exists(m_dir.path("climate")));
		}
		else {
			EXPECT_TRUE(m_criticals.empty()) << (m_criticals.empty() ? "" : m_criticals[0].second.toStdString());
			EXPECT_EQ(iface.m_type, Interface::IT_Detailed);
		}
	}
}
