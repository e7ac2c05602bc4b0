/*
 * Checks the session file written for the post-processing program: its name, its exact header and
 * the mappers made from a project's outputs. The fixture builds a small 2D project in a scratch
 * folder, the tests change one aspect of it, and write() stores the session and parses it back
 * into a Session. Most checks use the parsed values, while a few compare the raw text. The
 * quantity list in the settings has to be filled first, because the colour maps depend on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <KORVINA/Project.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <ZEK/QuantityManager.h>

#include "CoreTestEnvironment.h"
#include "KorAnalysisSession.h"
#include "KorSettings.h"

namespace {

// Compared as text, so the order of the attributes and the single spaces between them matter.
const char * const ROOT_LINE = "<Plotaro xmlns=\"http://www.korvina-sim.org/Plotaro\" "
	"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:ZEK=\"http://www.korvina-sim.org/Plotaro/ZEK\" "
	"xsi:schemaLocation=\"http://www.korvina-sim.org/Plotaro Plotaro.xsd\" fileVersion=\"1.0\">";

/*! What a session file holds, as the post-processing program would read it. */
struct Session {
	// A field stays empty when its element is missing from the file.
	struct Mapper {
		QString		m_name;
		QString		m_quantity;
		QString		m_tabloFileName;
		QString		m_chartTitle;
		QStringList	m_colors;
	};

	// A file that cannot be opened or parsed does not fail here; it leaves a text in m_error,
	// which the tests check where it matters.
	explicit Session(const std::string & path) {
		QFile f(QString::fromStdString(path));
		if (!f.open(QIODevice::ReadOnly)) {
			m_error = "cannot open " + QString::fromStdString(path);
			return;
		}
		m_text = QString::fromUtf8(f.readAll());
		QXmlStreamReader xml(m_text);
		// The names of the elements now open, outermost first, so back() is the element a text
		// belongs to.
		QStringList open;
		while (!xml.atEnd()) {
			xml.readNext();
			if (xml.isStartElement()) {
				// The qualified name keeps the prefix: "ZEK:Unit" would not match a test for
				// "Unit".
				open.append(xml.qualifiedName().toString());
				if (open.size() == 1)
					m_root = open.back();
				else if (open.back() == "Mappers")
					m_hasMappers = true;
				else if (open.back() == "Mapper")
					m_mappers.push_back(Mapper{ xml.attributes().value("name").toString(), {}, {}, {}, {} });
				else if (open.back() == "ColorStop" && !m_mappers.empty())
					m_mappers.back().m_colors.append(xml.attributes().value("color").toString());
			}
			else if (xml.isEndElement())
				open.removeLast();
			else if (xml.isCharacters() && !xml.isWhitespace()) {
				// Texts go to the mapper begun last, and a later text of the same kind replaces
				// the earlier one. Before the first mapper only SubDir is of interest.
				const QString text = xml.text().toString();
				if (open.back() == "SubDir")
					m_subDir = text;
				else if (m_mappers.empty())
					continue;
				else if (open.back() == "Quantity")
					m_mappers.back().m_quantity = text;
				else if (open.back() == "TabloFileName")
					m_mappers.back().m_tabloFileName = text;
				else if (open.back() == "Text")
					m_mappers.back().m_chartTitle = text;
			}
		}
		// A syntax error also ends the loop above; what was read up to there is kept.
		if (xml.hasError())
			m_error = xml.errorString();
	}

	QString				m_text;
	QString				m_error;
	QString				m_root;
	QString				m_subDir;
	// Tells an empty Mappers element from a missing one, which an empty m_mappers cannot do.
	bool				m_hasMappers = false;
	std::vector<Mapper>	m_mappers;
};

/*! A 2D project of 3 x 4 elements with one output over all elements, and the quantity list. */
class KorAnalysisSessionTest : public ::testing::Test {
protected:
	void SetUp() override {
		// Without this list a moisture output would get the rising colour map.
		m_objects.m_settings->m_quantityManager.read(ZEK::QuantityManager::builtInQuantityList());
		m_project.m_disc.XSteps.m_data = { 0.1, 0.1, 0.1 };
		m_project.m_disc.YSteps.m_data = { 0.2, 0.2, 0.2, 0.2 };
		m_project.m_disc.ZSteps.m_data = { 1 };
		addOutput("T2D", "Temperature", "C");
		// Both ends of the range count: columns 0..2 and rows 0..3 are the whole 3 x 4 grid.
		assignOutput("T2D", 0, 0, 2, 3);
		// The writer does not create the project's folder; without it the session is only logged
		// as an error.
		QDir().mkpath(QString::fromStdString(m_dir.path("wall")));
	}

	// Defines the output only. It gives a mapper once assignOutput() has assigned the same name to
	// an area at least two elements wide and high.
	void addOutput(const std::string & name, const std::string & quantity, const std::string & unit,
		KORVINA::OutputFile::space_type_t spaceType = KORVINA::OutputFile::OST_SINGLE)
	{
		KORVINA::OutputFile f;
		f.m_name = name;
		f.m_quantity = quantity;
		f.m_unit = unit;
		f.m_spaceType = spaceType;
		f.m_timeType = KORVINA::OutputFile::OTT_NONE;
		m_project.m_outputs.m_outputFiles.push_back(f);
	}

	// Indices are element numbers with both ends included, so 0, 1, 2, 2 covers three columns and
	// two rows. The name is not checked against the outputs.
	void assignOutput(const std::string & name, unsigned int left, unsigned int bottom, unsigned int right,
		unsigned int top, KORVINA::Assignment::type_t type = KORVINA::Assignment::AT_Output)
	{
		KORVINA::Assignment a;
		a.m_type = type;
		a.m_reference = name;
		a.m_range.set(left, bottom, 0, right, top, 0);
		m_project.m_assignments.m_assignments.push_back(a);
	}

	/*! Writes the session of the project file (below the scratch directory) and reads it. */
	Session write(const std::string & projectFile = "wall/wall.k6p") {
		const QString project = QString::fromStdString(m_dir.path(projectFile));
		// The name depends on the .p2 files in the folder, so it is asked for in the same state
		// the writer will find.
		const std::string sessionFile = analysisSessionFileName(project).str();
		writeAnalysisSession(project, m_project);
		return Session(sessionFile);
	}

	CoreTest::EditorObjects		m_objects;
	KorvinaTest::ScratchDir		m_dir;
	KORVINA::Project			m_project;
};

} // namespace


// The session is named after the folder unless the folder already holds one .p2 file, which is
// then taken, whatever the case of its ending. Several such files leave the choice open and give
// an empty name. A folder ending in .p2 does not count.
TEST_F(KorAnalysisSessionTest, SessionFileNameRule) {
	struct Case {
		std::vector<std::string>	entries;	// files, and directories ending in "/"
		std::string					expected;	// relative to the scratch directory, "" for none
	};
	const Case cases[] = {
		{ {}, "wall/wall.p2" },
		{ { "wall/wall.k6p", "wall/notes.txt", "wall/other.p2/" }, "wall/wall.p2" },
		{ { "wall/Mine.P2" }, "wall/Mine.P2" },
		{ { "wall/a.p2", "wall/b.p2" }, "" }
	};
	for (const Case & c : cases) {
		// A new folder for each case, so that files of the previous one do not count.
		KorvinaTest::ScratchDir dir;
		QDir().mkpath(QString::fromStdString(dir.path("wall")));
		for (const std::string & e : c.entries) {
			if (e.back() == '/')
				QDir().mkpath(QString::fromStdString(dir.path(e)));
			else
				dir.write(e, "x");
		}
		const ZEK::Path name = analysisSessionFileName(QString::fromStdString(dir.path("wall/wall.k6p")));
		// An empty expectation must stay empty; dir.path() would turn it into the scratch folder.
		EXPECT_EQ(name.str(), c.expected.empty() ? std::string() : dir.path(c.expected)) << c.entries.size();
	}
	// The root folder has no name to take, so a fixed one is used.
	EXPECT_EQ(analysisSessionFileName("/wall.k6p").str(), "/analysis.p2");
}


TEST_F(KorAnalysisSessionTest, TwoDimensionalOutputGivesAMapper) {
	const Session s = write();

	ASSERT_TRUE(s.m_error.isEmpty()) << s.m_error.toStdString();
	// Checked as raw text, because the parser would accept other spellings of the same header.
	EXPECT_TRUE(s.m_text.startsWith(QString("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n") + ROOT_LINE + "\n"));
	EXPECT_TRUE(s.m_text.endsWith("</Plotaro>\n"));
	EXPECT_TRUE(s.m_text.contains("\t<!--" + QString(100, '~') + "-->\n\n\t<!--All mappers.-->\n\t<Mappers>\n"));
	EXPECT_EQ(s.m_root, "Plotaro");
	EXPECT_EQ(s.m_subDir, "wall");
	// Stops the test here, since front() of an empty vector is undefined.
	ASSERT_EQ(s.m_mappers.size(), 1u);
	const Session::Mapper & m = s.m_mappers.front();
	EXPECT_EQ(m.m_name, "Temperature [T2D.k6o]");
	EXPECT_EQ(m.m_quantity, "Temperature");
	// The path starts at the session's folder: project name, results folder, then the output's
	// name with its ending.
	EXPECT_EQ(m.m_tabloFileName, "wall/results/T2D.k6o");
	EXPECT_EQ(m.m_chartTitle, "Temperature [T2D.k6o]");
	// Eleven stops with hues 24 degrees apart, from 240 (blue) down to 0 (red); the second is 216,
	// which gives #0066ff.
	EXPECT_EQ(m.m_colors, (QStringList{ "#0000ff", "#0066ff", "#00ccff", "#00ffcc", "#00ff66", "#00ff00",
		"#66ff00", "#ccff00", "#ffcc00", "#ff6600", "#ff0000" }));
	EXPECT_TRUE(s.m_text.contains("<ColorStop index=\"10\" position=\"1\" color=\"#ff0000\"/>"));
	EXPECT_TRUE(s.m_text.contains("<ZEK:Unit name=\"AxisUnit\">m</ZEK:Unit>"));
	// The session must be the only file, so nothing temporary may stay behind.
	EXPECT_EQ(QDir(QString::fromStdString(m_dir.path("wall"))).entryList(QDir::Files), QStringList{ "wall.p2" });
}


// The falling map starts with red. It needs a moisture quantity and a unit that is known; an empty
// unit is taken from the quantity list, and an unknown one leads back to the rising map.
TEST_F(KorAnalysisSessionTest, MoistureQuantitiesTakeTheFallingColourMap) {
	struct Case {
		const char *	quantity;
		const char *	unit;
		const char *	firstColor;
	};
	const Case cases[] = {
		{ "RelativeHumidity", "%", "#ff0000" },
		{ "RelativeHumidity", "---", "#ff0000" },
		{ "MoistureMassDensity", "", "#ff0000" },		// "kg/m3" from the quantity list
		{ "MoistureMassDensity", "g/m3", "#ff0000" },
		{ "Temperature", "C", "#0000ff" },
		{ "Temperature", "", "#0000ff" },
		{ "RelativeHumidity", "no such unit", "#0000ff" }
	};
	for (const Case & c : cases) {
		m_project.m_outputs.m_outputFiles.front().m_quantity = c.quantity;
		m_project.m_outputs.m_outputFiles.front().m_unit = c.unit;
		// Each case starts without a session from the previous one.
		QFile::remove(QString::fromStdString(m_dir.path("wall/wall.p2")));
		const Session s = write();
		ASSERT_EQ(s.m_mappers.size(), 1u) << c.quantity;
		// value() gives an empty string for a missing stop, so a list that is too short fails the
		// check instead of ending the program.
		EXPECT_EQ(s.m_mappers.front().m_colors.value(0), c.firstColor) << c.quantity << " " << c.unit;
		// Index 10 is the last of eleven stops and has the opposite colour. The std::string makes
		// this a comparison of texts, not of pointers.
		EXPECT_EQ(s.m_mappers.front().m_colors.value(10), c.firstColor == std::string("#ff0000") ? "#0000ff" : "#ff0000");
	}

	// a quantity missing from the list writes its mapper with the rising map
	m_objects.m_settings->m_quantityManager = ZEK::QuantityManager();
	// With the unit empty and no list entry to supply one, the moisture quantity cannot be
	// recognised by its unit.
	m_project.m_outputs.m_outputFiles.front().m_quantity = "MoistureMassDensity";
	m_project.m_outputs.m_outputFiles.front().m_unit.clear();
	QFile::remove(QString::fromStdString(m_dir.path("wall/wall.p2")));
	const Session s = write();
	ASSERT_EQ(s.m_mappers.size(), 1u);
	EXPECT_EQ(s.m_mappers.front().m_colors.value(0), "#0000ff");
}


TEST_F(KorAnalysisSessionTest, ProjectsAndOutputsWithoutAreaChartsGiveNoMapper) {
	struct Case {
		const char *				what;
		std::function<void(KORVINA::Project &)>	change;
	};
	const std::vector<Case> cases = {
		{ "1D", [](KORVINA::Project & p) { p.m_disc.YSteps.m_data = { 0.2 }; } },
		{ "single column grid", [](KORVINA::Project & p) { p.m_disc.XSteps.m_data = { 0.2 }; } },
		{ "rotationally symmetric", [](KORVINA::Project & p) { p.m_disc.ZSteps.m_data = { 0 }; } },
		{ "3D", [](KORVINA::Project & p) { p.m_disc.ZSteps.m_data = { 1, 1 }; } },
		{ "mean", [](KORVINA::Project & p) {
			p.m_outputs.m_outputFiles.front().m_spaceType = KORVINA::OutputFile::OST_MEAN; } },
		{ "max", [](KORVINA::Project & p) {
			p.m_outputs.m_outputFiles.front().m_spaceType = KORVINA::OutputFile::OST_MAX; } },
		{ "other quantity", [](KORVINA::Project & p) {
			// Differs from the known quantity in case only.
			p.m_outputs.m_outputFiles.front().m_quantity = "temperature"; } },
		{ "single column", [](KORVINA::Project & p) {
			// Column 1, rows 0..3: four elements, but only one wide, so there is no area to draw.
			p.m_assignments.m_assignments.front().m_range.set(1, 0, 0, 1, 3, 0); } },
		{ "single row", [](KORVINA::Project & p) {
			p.m_assignments.m_assignments.front().m_range.set(0, 2, 0, 2, 2, 0); } },
		{ "not an output assignment", [](KORVINA::Project & p) {
			p.m_assignments.m_assignments.front().m_type = KORVINA::Assignment::AT_Interface; } },
		{ "other output", [](KORVINA::Project & p) {
			// The beginning of "T2D": a reference has to match the whole name.
			p.m_assignments.m_assignments.front().m_reference = "T2"; } }
	};
	// Every case starts from this copy, so that exactly one change explains the missing mapper.
	const KORVINA::Project original = m_project;
	for (const Case & c : cases) {
		m_project = original;
		c.change(m_project);
		QFile::remove(QString::fromStdString(m_dir.path("wall/wall.p2")));
		const Session s = write();
		EXPECT_TRUE(s.m_error.isEmpty()) << c.what;
		// The element is written even when it has no content.
		EXPECT_TRUE(s.m_hasMappers) << c.what;
		EXPECT_TRUE(s.m_mappers.empty()) << c.what;
	}
}


TEST_F(KorAnalysisSessionTest, OneMapperPerOutputInOutputOrder) {
	assignOutput("T2D", 0, 0, 1, 1);				// a second qualifying area of the same output
	addOutput("RH", "RelativeHumidity", "%");
	assignOutput("RH", 1, 1, 1, 1);					// a single element does not qualify ...
	assignOutput("RH", 0, 1, 2, 2);					// ... the next assignment does
	// The flag changes the ending of the result files from k6o to k6b.
	m_project.m_outputs.m_binaryFormat.set("BinaryFormat", true);

	const Session s = write();

	// Three assignments qualify, but two belong to T2D, and an output gives one mapper.
	ASSERT_EQ(s.m_mappers.size(), 2u);
	EXPECT_EQ(s.m_mappers[0].m_name, "Temperature [T2D.k6b]");
	EXPECT_EQ(s.m_mappers[0].m_tabloFileName, "wall/results/T2D.k6b");
	EXPECT_EQ(s.m_mappers[1].m_name, "RelativeHumidity [RH.k6b]");
}


// the mapper reads the file the solver writes for the output: an ending in the name is replaced
TEST_F(KorAnalysisSessionTest, MappersReadTheResultFileOfTheOutput) {
	// Known endings are replaced by the one the format asks for, and the blank after "T2D.k6b " is
	// dropped first. An ending such as .tsv counts as part of the name, so the new one is added
	// behind it.
	struct Case { const char * name; bool binary; const char * file; };
	const Case cases[] = {
		{ "T2D.k6o", false, "T2D.k6o" },
		{ "T2D.out", false, "T2D.k6o" },
		{ "T2D.k6o", true, "T2D.k6b" },
		{ "T2D.k6b ", false, "T2D.k6o" },
		{ "T2D.tsv", false, "T2D.tsv.k6o" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		m_project.m_outputs.m_outputFiles.front().m_name = c.name;
		// The reference has to follow the new name, or the output would have no area and no
		// mapper.
		m_project.m_assignments.m_assignments.front().m_reference = c.name;
		m_project.m_outputs.m_binaryFormat.set("BinaryFormat", c.binary);
		// The session of the previous case is still in the folder, so the writer must also replace
		// its mapper instead of adding another.
		const Session s = write();
		ASSERT_EQ(s.m_mappers.size(), 1u);
		EXPECT_EQ(s.m_mappers.front().m_tabloFileName, QString("wall/results/") + c.file);
	}
}


// Markup characters must come back from the parser unchanged, and a placeholder in an output's
// name must not be expanded.
TEST_F(KorAnalysisSessionTest, NamesAreWrittenAsTheyAreInWellFormedXml) {
	m_project.m_outputs.m_outputFiles.front().m_name = "a<b&\"c'${QUANTITY}";
	m_project.m_assignments.m_assignments.front().m_reference = "a<b&\"c'${QUANTITY}";
	QDir().mkpath(QString::fromStdString(m_dir.path("R&D <1>")));

	// Only the last ending is cut off, so a.b.k6p gives the project name "a.b", while the session
	// takes its name from the folder.
	const Session s = write("R&D <1>/a.b.k6p");

	ASSERT_TRUE(s.m_error.isEmpty()) << s.m_error.toStdString();
	EXPECT_EQ(s.m_subDir, "a.b");
	ASSERT_EQ(s.m_mappers.size(), 1u);
	EXPECT_EQ(s.m_mappers.front().m_name, "Temperature [a<b&\"c'${QUANTITY}.k6o]");
	EXPECT_EQ(s.m_mappers.front().m_tabloFileName, "a.b/results/a<b&\"c'${QUANTITY}.k6o");
	EXPECT_TRUE(QFile::exists(QString::fromStdString(m_dir.path("R&D <1>/R&D <1>.p2"))));
}


TEST_F(KorAnalysisSessionTest, ASessionThatCannotBeWrittenIsLogged) {
	// Has to exist before the call, so that it catches the message.
	KorvinaTest::MessageRecorder messages;
	const QString project = QString::fromStdString(m_dir.path("missing/wall.k6p"));

	writeAnalysisSession(project, m_project);

	const std::string expected = "Cannot create/write file '" + m_dir.path("missing/missing.p2")
		+ "' (path does not exist or missing permissions).";
	// One message and no exception; the missing folder must not be created on the way.
	EXPECT_EQ(messages.count(ZEK::MessageType::Error, expected), 1);
	EXPECT_FALSE(QDir(QString::fromStdString(m_dir.path("missing"))).exists());
}
