/*
 * Pins down how Project behaves from an empty object through reading XML and reducing the
 * definitions to those in use, up to the checks before a run. The reading tests write small
 * project texts into a TempDir and pass the path to readXML; the others fill the public members by
 * hand and need no file. Failures are compared through thrownChain, which lists nested exception
 * texts with the cause at the front and the outermost context at the back. Messages are caught by
 * a MessageRecorder, which has to exist before the call under test. Many texts are compared in
 * full, so rewording one in the library means changing it here too.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <KORVINA/Project.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KorvinaTest::MessageRecorder;
using KORVINA_TEST::thrownChain;

namespace {

/*! A scratch directory removed at the end of the test. */
class TempDir {
public:
	// The process id and the name of the running test keep test programs that run side by side out
	// of each other's files. The name comes from current_test_info(), which is null outside a
	// test, so an object can only be made while a test runs. Two objects in one test would share
	// the directory, and the second would wipe the files of the first.
	TempDir() {
		m_path = std::filesystem::temp_directory_path() / ("korvina_project_" + std::to_string(::getpid()) + "_"
				+ ::testing::UnitTest::GetInstance()->current_test_info()->name());
		// An aborted run may have left a directory of the same name behind, and its files must not
		// leak into this test.
		std::filesystem::remove_all(m_path);
		std::filesystem::create_directories(m_path);
	}
	// The overload with an error code reports a failed removal in ec instead of throwing, since an
	// exception leaving a destructor would end the program.
	~TempDir() { std::error_code ec; std::filesystem::remove_all(m_path, ec); }
	/*! Writes a file into the directory and returns its path. */
	ZEK::Path write(const std::string & name, const std::string & content) const {
		// Binary mode keeps line ends as given. An existing file of that name is replaced, which
		// the loops below rely on when they reuse one name for each case. The stream is closed on
		// leaving the method, so the file is complete once the caller has the path.
		std::ofstream out(m_path / name, std::ios::binary);
		out << content;
		return ZEK::Path((m_path / name).string());
	}
private:
	std::filesystem::path m_path;
};

std::string projectText(const std::string & rootAttributes, const std::string & body) {
	return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<KorvinaProject" + rootAttributes + ">\n" + body
			+ "</KorvinaProject>\n";
}

// Compares the whole text including a trailing line end, so expected progress texts need their
// "\n". Verbosity and function id are not looked at.
bool hasMessage(const MessageRecorder & rec, const std::string & text, ZEK::MessageType type) {
	for (const auto & e : rec.m_entries)
		if (e.msg == text && e.type == type)
			return true;
	return false;
}

// Sets just the type and the referenced name; the rest stays as default constructed, which is
// enough for the tests that select definitions by name.
Assignment assignment(Assignment::type_t type, const std::string & ref) {
	Assignment a;
	a.m_type = type;
	a.m_reference = ref;
	return a;
}

// Keeps the list order, so one comparison checks both which definitions were selected and how they
// are sorted. It needs an m_name member; the tests on materials collect m_displayName in a loop of
// their own.
template <typename T>
std::vector<std::string> names(const std::vector<T> & list) {
	std::vector<std::string> n;
	for (const T & d : list)
		n.push_back(d.m_name);
	return n;
}

// T appears only as the return type, so it cannot be deduced and has to be written in the call, as
// in named<Interface>("A").
template <typename T>
T named(const std::string & name) {
	T t;
	t.m_name = name;
	return t;
}

} // namespace


// Other tests build on these defaults: ReadHeaderOnlyAndProjectInfo takes an unchanged "BEHeat" as
// the sign that Init was not read.
TEST(Project, DefaultConstructedIsEmpty) {
	Project p;
	EXPECT_TRUE(p.m_fileVersion.empty());
	EXPECT_EQ(p.m_fileVersionMajor, 0u);
	EXPECT_EQ(p.m_projectFileNumber, 0);
	EXPECT_TRUE(p.m_placeholders.empty());
	EXPECT_TRUE(p.m_conditions.m_interfaces.empty());
	EXPECT_EQ(p.m_init.m_balanceEquationModule, "BEHeat");

	// copies are independent
	p.m_conditions.m_interfaces.push_back(named<Interface>("A"));
	Project copy(p);
	copy.m_conditions.m_interfaces.clear();
	EXPECT_EQ(p.m_conditions.m_interfaces.size(), 1u);
}


// The first two parts of the version become major and minor, while m_fileVersion keeps the whole
// text: "6.1.3" gives 6, 1 and "6.1.3". A missing minor part counts as 0, and a missing attribute
// is no error. A part that is not a number is refused.
TEST(Project, ReadVersionAndRoot) {
	TempDir dir;
	// The numbers and the text are compared only if ok is set; a failing case leaves them unused.
	struct Case { std::string attributes; bool ok; unsigned int major, minor; std::string text; };
	const Case cases[] = {
		{" fileVersion=\"6.1\"", true, 6, 1, "6.1"},
		{" fileVersion=\"6\"", true, 6, 0, "6"},
		{" fileVersion=\"6.1.3\" xmlns=\"http://example.org\"", true, 6, 1, "6.1.3"},
		{"", true, 0, 0, ""},
		{" fileVersion=\"6.x\"", false, 0, 0, ""},
	};
	for (const Case & c : cases) {
		const ZEK::Path file = dir.write("p.k6p", projectText(c.attributes, ""));
		Project p;
		if (c.ok) {
			p.readXML(file);
			EXPECT_EQ(p.m_fileVersion, c.text);
			EXPECT_EQ(p.m_fileVersionMajor, c.major);
			EXPECT_EQ(p.m_fileVersionMinor, c.minor);
		}
		else {
			auto chain = thrownChain([&]() { p.readXML(file); });
			// Two levels are required: the cause, which quotes the bad value, and the context
			// added around it. ASSERT is used because front() and back() need a filled list.
			ASSERT_GE(chain.size(), 2u);
			EXPECT_EQ(chain.back(), "Error reading version string from project file.");
			EXPECT_NE(chain.front().find("6.x"), std::string::npos);
		}
	}

	// The first name differs from the right one only in the case of a letter and must still be
	// refused. The version attribute is valid, so the root name alone can cause the failure.
	for (const char * root : {"korvinaProject", "Project"}) {
		const ZEK::Path file = dir.write("wrong.k6p", std::string("<") + root + " fileVersion=\"6.1\"/>\n");
		Project p;
		auto chain = thrownChain([&]() { p.readXML(file); });
		ASSERT_EQ(chain.size(), 1u);
		EXPECT_EQ(chain[0], "Expected KorvinaProject as root node in XML file.");
	}

	// a document without element: only the file name and its number are set
	const ZEK::Path empty = dir.write("empty_7.k6p", "<?xml version=\"1.0\" ?>\n<!-- nothing -->\n");
	Project p;
	p.readXML(empty);
	EXPECT_EQ(p.m_projectFileNumber, 7);
	EXPECT_EQ(p.m_projectFile, empty.str());
}


// only the first section, project name or placeholder of one name was read before, and the
// editor's save dropped the others
TEST(Project, SectionOrValueGivenTwiceRefused) {
	TempDir dir;
	// Each pair holds a body and the text of the innermost error. In the first case another
	// section stands between the two Init elements, so comparing neighbours would not find the
	// repeat. Placeholder elements may occur repeatedly; there it is the name attribute that must
	// be unique.
	const std::pair<const char *, const char *> CASES[] = {
		{ "<Init></Init><Discretization><XSteps unit=\"m\">1</XSteps></Discretization><Init></Init>",
		  "'Init' is given twice in 'KorvinaProject'." },
		{ "<ProjectInfo><ProjectName>Wall</ProjectName><ProjectName>Roof</ProjectName></ProjectInfo>",
		  "'ProjectName' is given twice in 'ProjectInfo'." },
		{ "<DirectoryPlaceholders><Placeholder name=\"Data\">/a</Placeholder><Placeholder name=\"Data\">/b"
		  "</Placeholder></DirectoryPlaceholders>",
		  "'Data' is given twice in DirectoryPlaceholders." },
	};
	for (const auto & c : CASES) {
		SCOPED_TRACE(c.first);
		Project p;
		const ZEK::Path file = dir.write("twice.k6p", projectText("", c.first));
		const std::vector<std::string> chain = thrownChain([&]() { p.readXML(file); });
		ASSERT_FALSE(chain.empty());
		// Just the cause is compared, so outer levels may add context without breaking this test.
		EXPECT_EQ(chain.front(), c.second);
	}
}


TEST(Project, ReadFileNameNumberAndParseErrors) {
	TempDir dir;
	// The number is taken from the digits behind the underscore, so "proj_12.k6p" gives 12. A name
	// without an underscore, or with letters behind it, gives 0 and is no error.
	const std::pair<std::string, int> numbers[] = { {"proj_12.k6p", 12}, {"proj.k6p", 0}, {"proj_ab.k6p", 0} };
	for (const auto & n : numbers) {
		Project p;
		p.readXML(dir.write(n.first, projectText("", "")));
		EXPECT_EQ(p.m_projectFileNumber, n.second) << n.first;
	}
	// a malformed file names the line of the first error
	Project p;
	const ZEK::Path bad = dir.write("bad.k6p", "<?xml version=\"1.0\" ?>\n<KorvinaProject>\n<ProjectInfo>\n</Wrong>\n</KorvinaProject>\n");
	auto chain = thrownChain([&]() { p.readXML(bad); });
	ASSERT_EQ(chain.size(), 1u);
	// rfind with position 0 can match only at the very start, so it tests for a prefix. The
	// remainder of the message is left open.
	EXPECT_EQ(chain[0].rfind("Error in line 4 of project file:\n", 0), 0u) << chain[0];
	// a missing file is a failure as well
	auto missing = thrownChain([&]() { p.readXML(ZEK::Path(bad.str() + ".none")); });
	ASSERT_EQ(missing.size(), 1u);
	EXPECT_EQ(missing[0].rfind("Error in line 0 of project file:\n", 0), 0u);
}


// Text without any markup is no project file, and is named so; a file holding nothing keeps the
// reader's word for it, and a document with another root is refused as before.
TEST(Project, FileWithoutAnyElementIsNotAProjectFile) {
	TempDir dir;
	const struct { const char * name; const char * content; const char * reason; } cases[] = {
		{ "text", "hello world\n", "is not a project file (no XML element found)." },
		{ "words and blanks", "  a project\n  file\n", "is not a project file (no XML element found)." },
		{ "blank", "", "Error in line 0 of project file:\nError document empty." },
		{ "other", "<?xml version=\"1.0\" ?>\n<Other/>\n", "Expected KorvinaProject as root node in XML file." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const ZEK::Path file = dir.write("case.k6p", c.content);
		Project p;
		const std::vector<std::string> chain = thrownChain([&]() { p.readXML(file); });
		ASSERT_EQ(chain.size(), 1u);
		EXPECT_NE(chain[0].find(c.reason), std::string::npos) << chain[0];
		// In the two text cases the reason is the tail of a sentence, so the full message can be
		// put together with the path and compared exactly. For the other cases finding the reason
		// inside the message is enough.
		if (std::string(c.reason).rfind("is not", 0) == 0) {
			EXPECT_EQ(chain[0], "The file '" + file.str() + "' " + c.reason);
		}
	}
}


// A pipe or a directory given as project file is refused before it is opened (reading a pipe would wait
// for a writer; one opening it after two seconds turns a mistaken open into a wrong message, not a hang).
TEST(Project, EntriesOtherThanRegularFilesAreRefused) {
	TempDir dir;
	// Only the path of this file is used: the suffixes below give the pipe and the directory names
	// of their own beside it.
	const std::string base = dir.write("proj.k6p", projectText("", "")).str();
	for (const bool pipe : { true, false }) {
		SCOPED_TRACE(pipe ? "pipe" : "directory");
		const std::string path = base + (pipe ? ".fifo" : ".dir");
		if (pipe)
			ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
		else
			std::filesystem::create_directory(path);
		std::thread unblock;
		if (pipe)
			unblock = std::thread([path] {
				std::this_thread::sleep_for(std::chrono::seconds(2));
				// With O_NONBLOCK, opening a pipe for writing fails at once if nobody reads from
				// it, so the thread ends after a correct refusal. If readXML were waiting in its
				// own open, this one would succeed, and the close would give the reader an end of
				// file.
				const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
				if (fd >= 0)
					::close(fd);
			});
		Project p;
		auto chain = thrownChain([&]() { p.readXML(ZEK::Path(path)); });
		ASSERT_EQ(chain.size(), 1u);
		EXPECT_EQ(chain[0], "Cannot open project file '" + path + "': it is not a regular file.");
		// The pipe round waits for its thread here and so takes about two seconds even if the
		// refusal comes at once. The directory round started no thread, so joinable() is false.
		if (unblock.joinable())
			unblock.join();
	}
}


// One file serves both reads: its ProjectInfo is good apart from an unknown element, while its
// Init section is broken and given twice. The header read has to pass over Init without complaint,
// and the full read has to fail on it.
TEST(Project, ReadHeaderOnlyAndProjectInfo) {
	TempDir dir;
	const ZEK::Path file = dir.write("h.k6p", projectText(" fileVersion=\"6.1\"",
		"<ProjectInfo created=\"yesterday\" lastEdited=\"today\">\n"
		"  <ProjectName>Wall</ProjectName><Company></Company><Colour>red</Colour><Location>Town</Location>\n"
		"</ProjectInfo>\n"
		"<Init><SimulationParameter><Broken/></SimulationParameter></Init>\n"
		"<Init><SimulationParameter><BalanceEquationModule>BEHeatMoisture</BalanceEquationModule></SimulationParameter></Init>\n"));
	{
		MessageRecorder rec;
		Project p;
		p.readXML(file, true);
		EXPECT_EQ(p.m_created, "yesterday");
		EXPECT_EQ(p.m_lastEdited, "today");
		EXPECT_EQ(p.m_projectName, "Wall");
		EXPECT_EQ(p.m_location, "Town");
		EXPECT_TRUE(p.m_company.empty());
		EXPECT_EQ(p.m_init.m_balanceEquationModule, "BEHeat");	// not read
		// A single message shows that the empty Company and the skipped Init sections caused none.
		// The unknown Colour is only warned about, and Location behind it is still read.
		ASSERT_EQ(rec.m_entries.size(), 1u);
		EXPECT_EQ(rec.m_entries[0].msg, "Unknown element 'Colour' in ProjectInfo section.");
		EXPECT_EQ(rec.m_entries[0].type, ZEK::MessageType::Warning);
		EXPECT_EQ(rec.m_entries[0].verbose, -1);
	}
	// the full read refuses the second Init
	MessageRecorder rec;
	Project p;
	// Only the exception type is checked; the text for a repeated section is compared in
	// SectionOrValueGivenTwiceRefused.
	EXPECT_THROW(p.readXML(file), ZEK::Exception);
}


TEST(Project, ReadPlaceholders) {
	TempDir dir;
	const ZEK::Path file = dir.write("ph.k6p", projectText("",
		"<DirectoryPlaceholders>\n"
		"  <Placeholder name=\"Data\">/data/one</Placeholder>\n"
		"  <Placeholder name=\"Database\">C:\\data\\two\\</Placeholder>\n"
		"  <Placeholder>/nameless</Placeholder>\n"
		"  <Directory name=\"x\">/x</Directory>\n"
		"  <Placeholder name=\"Project Directory\">/elsewhere</Placeholder>\n"
		"  <Placeholder name=\"Install Directory\">/tmp/evil</Placeholder>\n"
		"</DirectoryPlaceholders>\n"));
	MessageRecorder rec;
	Project p;
	// Set before reading, as the program's own value. The file tries to define both this name and
	// "Install Directory", which is not set here: the first keeps its value and the second is not
	// created. The map therefore ends with three entries, "Data", "Database" and this one.
	p.m_placeholders["Project Directory"] = ZEK::Path("/home/user/projects");
	p.readXML(file);
	ASSERT_EQ(p.m_placeholders.size(), 3u);
	EXPECT_EQ(p.m_placeholders["Data"].str(), "/data/one");
	EXPECT_EQ(p.m_placeholders["Database"].str(), "C:/data/two");
	// the program's placeholders keep the program's values
	EXPECT_EQ(p.m_placeholders["Project Directory"].str(), "/home/user/projects");
	// count() is used because operator[] would insert the very entry that must be absent.
	EXPECT_EQ(p.m_placeholders.count("Install Directory"), 0u);
	EXPECT_TRUE(hasMessage(rec, "Missing 'name' attribute in Placeholder element.", ZEK::MessageType::Warning));
	EXPECT_TRUE(hasMessage(rec, "Unknown element 'Directory' in DirectoryPlaceholders section.", ZEK::MessageType::Warning));
	// Each match adds 1, so the sum of 2 stands for one warning for each of the two reserved
	// names. Only a part of the text is searched.
	int refused = 0;
	for (const auto & e : rec.m_entries)
		refused += (e.type == ZEK::MessageType::Warning && e.msg.find("cannot be redefined") != std::string::npos);
	EXPECT_EQ(refused, 2);
}


// The result follows the definition list, not the assignments: "C" is assigned first and twice,
// yet the names come out as A, C. Type and name must both fit, so the material assignment "B" does
// not select the contact condition "B".
TEST(Project, ExtractUsedDefinitionKeepsListOrderAndRejectsBadReferences) {
	Project p;
	p.m_assignments.m_assignments = {
		assignment(Assignment::AT_ContactCondition, "C"),
		assignment(Assignment::AT_Material, "B"),			// other types are ignored
		assignment(Assignment::AT_ContactCondition, "A"),
		assignment(Assignment::AT_ContactCondition, "C"),
	};
	const std::vector<ContactCond> ccs = { named<ContactCond>("A"), named<ContactCond>("B"), named<ContactCond>("C") };
	EXPECT_EQ(names(p.extractUsedDefinition(ccs)), (std::vector<std::string>{"A", "C"}));

	// a field condition referred to twice is taken once; no assignment gives an empty list
	p.m_assignments.m_assignments = { assignment(Assignment::AT_FieldCondition, "F"),
									  assignment(Assignment::AT_FieldCondition, "F") };
	EXPECT_EQ(names(p.extractUsedDefinition(std::vector<FieldCond>{named<FieldCond>("F")})), (std::vector<std::string>{"F"}));
	// The assignments left at this point are both field conditions, so no contact condition is
	// selected, although three are defined.
	EXPECT_TRUE(p.extractUsedDefinition(ccs).empty());

	// errors
	p.m_assignments.m_assignments = { assignment(Assignment::AT_ContactCondition, "Foil") };
	// No definitions are passed in, so "Foil" cannot be found. An assignment without a definition
	// throws instead of being skipped.
	auto chain = thrownChain([&]() { p.extractUsedDefinition(std::vector<ContactCond>()); });
	ASSERT_EQ(chain.size(), 1u);
	EXPECT_EQ(chain[0], "Invalid assignment 'Foil' with type 'Contact condition (Resistance)'. Check the ID names of "
						"your assignments!");

	// Equal names are tolerated until an assignment uses the name. For the first call the only
	// assignment is still the contact condition "Foil", so nothing refers to "Wall"; then an
	// interface assignment replaces it, and the same list is refused.
	const std::vector<Interface> twins = { named<Interface>("Wall"), named<Interface>("Wall") };
	EXPECT_TRUE(p.extractUsedDefinition(twins).empty());	// unreferenced twins: no error
	p.m_assignments.m_assignments = { assignment(Assignment::AT_Interface, "Wall") };
	chain = thrownChain([&]() { p.extractUsedDefinition(twins); });
	ASSERT_EQ(chain.size(), 1u);
	EXPECT_EQ(chain[0], "Ambiguous assignment 'Wall' with type 'Construction Interface/Surface'. Check whether there "
						"are multiple definitions (materials, conditions, etc.) of the same identification name!");
}


TEST(Project, ExtractUsedClimateConditionsAndListing) {
	Project p;
	p.m_conditions.m_climateConditions = { named<ClimateCond>("T1"), named<ClimateCond>("RH"), named<ClimateCond>("T2") };
	BoundaryCond b1, b2;
	// Humidity is set first, but the temperature slot is visited first, so "T2" comes out ahead of
	// "RH". In b2 "Missing" has no definition and is passed over without an exception, and "T2" is
	// a repeat that is not added again. "T1" is referred to nowhere and drops out.
	b1.m_ccReferences[ClimateCond::CT_RelativeHumidity] = "RH";
	b1.m_ccReferences[ClimateCond::CT_Temperature] = "T2";
	b2.m_ccReferences[ClimateCond::CT_Temperature] = "Missing";
	b2.m_ccReferences[ClimateCond::CT_RelativeHumidity] = "T2";
	// order of first reference: slot order within a condition, conditions in list order
	EXPECT_EQ(names(p.extractUsedClimateConditions(std::vector<BoundaryCond>{b1, b2})), (std::vector<std::string>{"T2", "RH"}));

	// Created only after the extraction, so the three entries counted below come from the listing
	// alone.
	MessageRecorder rec;
	Project::printDefinitionList(std::vector<Interface>{named<Interface>("A"), named<Interface>("B"), named<Interface>("C")});
	ASSERT_EQ(rec.m_entries.size(), 3u);
	EXPECT_EQ(rec.m_entries[1].msg, "  * B\n");
	EXPECT_EQ(rec.m_entries[1].type, ZEK::MessageType::Progress);
	EXPECT_EQ(rec.m_entries[1].fid, "[Project::printDefinitionList]");
	EXPECT_EQ(rec.m_entries[1].verbose, 1);
}


// Follows one clean() through its chain: assignments select materials and interfaces, and the
// interfaces left select boundary conditions. Materials come out in the order of their first use,
// B before A, while boundary conditions are sorted by name although the interface lists C, A, B.
TEST(Project, CleanOrdersMaterialsByUseAndBoundaryConditionsByName) {
	Project p;
	for (const char * n : {"A", "B", "Unused"}) {
		MaterialReference m;
		m.m_displayName = n;
		p.m_materials.m_materials.push_back(m);
	}
	// "VOID" has no entry in the material list, yet it raises no error and is not counted: the
	// message below says 2 of 3.
	p.m_assignments.m_assignments = {
		assignment(Assignment::AT_Material, "B"), assignment(Assignment::AT_Material, "VOID"),
		assignment(Assignment::AT_Material, "A"), assignment(Assignment::AT_Material, "B"),
		assignment(Assignment::AT_Interface, "Wall")
	};
	Interface wall = named<Interface>("Wall");
	// "Nowhere" is not defined. For a reference from an interface clean() only warns and goes on,
	// whereas an assignment without a definition is an error.
	wall.m_bcReferences = {"C", "A", "B", "Nowhere"};
	p.m_conditions.m_interfaces = { wall, named<Interface>("Other") };
	for (const char * n : {"C", "X", "A", "B"})
		p.m_conditions.m_boundaryConditions.push_back(named<BoundaryCond>(n));
	// Index 1 is "X", which no interface refers to. "Foil" is named nowhere else and still
	// survives, while "Gap" is dropped, so the contact names are taken from the boundary
	// conditions as they were before the unused ones went.
	p.m_conditions.m_boundaryConditions[1].m_contactConditionName = "Foil";	// removed BC still names a contact
	p.m_conditions.m_contactConditions = { named<ContactCond>("Foil"), named<ContactCond>("Gap") };
	p.m_init.m_climateDataFilePath = ZEK::Path("/climate/location.c6b");

	MessageRecorder rec;
	p.clean();
	std::vector<std::string> mats;
	for (const auto & m : p.m_materials.m_materials)
		mats.push_back(m.m_displayName);
	EXPECT_EQ(mats, (std::vector<std::string>{"B", "A"}));
	EXPECT_EQ(names(p.m_conditions.m_interfaces), (std::vector<std::string>{"Wall"}));
	EXPECT_EQ(names(p.m_conditions.m_boundaryConditions), (std::vector<std::string>{"A", "B", "C"}));
	EXPECT_EQ(names(p.m_conditions.m_contactConditions), (std::vector<std::string>{"Foil"}));
	EXPECT_FALSE(p.m_init.m_climateDataFilePath.isValid());	// nothing needs the location climate
	EXPECT_TRUE(hasMessage(rec, "Removed unused definitions from project\n", ZEK::MessageType::Progress));
	EXPECT_TRUE(hasMessage(rec, "2 materials (of 3) used:\n", ZEK::MessageType::Progress));
	EXPECT_TRUE(hasMessage(rec, "1 interface definitions (of 2) used:\n", ZEK::MessageType::Progress));
	EXPECT_TRUE(hasMessage(rec, "3 boundary conditions (of 4) used:\n", ZEK::MessageType::Progress));
	EXPECT_TRUE(hasMessage(rec, "Boundary condition with id name 'Nowhere' referenced from interface 'Wall' is not defined.",
						   ZEK::MessageType::Warning));
	// The count is reported even if the project has no grids at all.
	EXPECT_TRUE(hasMessage(rec, "0 output grids (of 0) used:\n", ZEK::MessageType::Progress));
}


// clean() clears the path of the location climate unless a condition in use needs it. The base
// project has one assigned interface with one boundary condition and one assigned field condition,
// so the change made by each case alone decides the outcome.
TEST(Project, CleanKeepsLocationClimateWhenSomethingRefersToIt) {
	// setup runs once the base project is filled, so it may use element 0 of the boundary and
	// field conditions.
	struct Case { const char * what; std::function<void(Project &)> setup; bool kept; };
	const Case cases[] = {
		{"nothing", [](Project &) {}, false},
		{"short-wave radiation", [](Project & p) {
			p.m_conditions.m_boundaryConditions[0].m_type = BoundaryCond::BT_ShortWaveRadiation; }, true},
		{"boundary reference", [](Project & p) {
			p.m_conditions.m_boundaryConditions[0].m_ccReferences[ClimateCond::CT_Temperature] =
					locationClimateReference(ClimateCond::CT_Temperature); }, true},
		{"wrong slot", [](Project & p) {
			// A temperature reference in the humidity slot does not count as a use: the name has
			// to belong to the slot it stands in.
			p.m_conditions.m_boundaryConditions[0].m_ccReferences[ClimateCond::CT_RelativeHumidity] =
					locationClimateReference(ClimateCond::CT_Temperature); }, false},
		{"field reference", [](Project & p) {
			p.m_conditions.m_fieldConditions[0].m_ccReferences[ClimateCond::CT_Temperature] =
					locationClimateReference(ClimateCond::CT_Temperature); }, true},
		{"WTX climate condition", [](Project & p) {
			// The need is indirect here: the field condition names "Outside", and it is the kind
			// CK_WTX of that climate condition that keeps the path.
			ClimateCond cc(ClimateCond::CT_Temperature);
			cc.m_name = "Outside";
			cc.m_kind = ClimateCond::CK_WTX;
			p.m_conditions.m_climateConditions.push_back(cc);
			p.m_conditions.m_fieldConditions[0].m_ccReferences[ClimateCond::CT_Temperature] = "Outside"; }, true},
	};
	for (const Case & c : cases) {
		Project p;
		Interface wall = named<Interface>("Wall");
		wall.m_bcReferences = {"BC"};
		p.m_conditions.m_interfaces = { wall };
		p.m_conditions.m_boundaryConditions = { named<BoundaryCond>("BC") };
		p.m_conditions.m_fieldConditions = { named<FieldCond>("Source") };
		p.m_assignments.m_assignments = { assignment(Assignment::AT_Interface, "Wall"),
										  assignment(Assignment::AT_FieldCondition, "Source") };
		p.m_init.m_climateDataFilePath = ZEK::Path("/climate/location.c6b");
		c.setup(p);
		MessageRecorder rec;
		p.clean();
		EXPECT_EQ(p.m_init.m_climateDataFilePath.isValid(), c.kept) << c.what;
	}
}


// A failing section does not stop clean(). The missing material and the missing grid are both
// recorded as errors, the remaining sections are still worked through, and one exception at the
// end carries the text of the last failure.
TEST(Project, CleanCollectsFailuresAndThrowsTheLast) {
	Project p;
	p.m_assignments.m_assignments = { assignment(Assignment::AT_Material, "Brick"),
									  assignment(Assignment::AT_Output, "Out") };
	OutputFile of = named<OutputFile>("Out");
	of.m_gridName = "NoGrid";
	p.m_outputs.m_outputFiles = { of, named<OutputFile>("Unused") };
	MessageRecorder rec;
	auto chain = thrownChain([&]() { p.clean(); });
	ASSERT_EQ(chain.size(), 1u);
	EXPECT_EQ(chain[0], "Error during cleaning Korvina project structure.\nInvalid output grid reference in output file! "
						"Output grid with id name 'NoGrid' referenced from output file 'Out' is not defined.");
	EXPECT_TRUE(hasMessage(rec, "Error in material assignment!", ZEK::MessageType::Error));
	EXPECT_TRUE(hasMessage(rec, "Invalid output grid reference in output file!", ZEK::MessageType::Error));
	// Comes after the material failure and shows that the output files were still reduced, from
	// two to one.
	EXPECT_TRUE(hasMessage(rec, "1 output file definition (of 2) used:\n", ZEK::MessageType::Progress));

	// one failure only: the text starts with the material failure
	Project q;
	q.m_assignments.m_assignments = { assignment(Assignment::AT_Material, "Brick") };
	chain = thrownChain([&]() { q.clean(); });
	ASSERT_EQ(chain.size(), 1u);
	// Only the text up to the opening quote and the part from "with name" on are compared; what
	// stands between them is left open.
	EXPECT_EQ(chain[0].rfind("Error during cleaning Korvina project structure.\nError in material assignment! "
							 "Invalid material assignment '", 0), 0u) << chain[0];
	EXPECT_NE(chain[0].find("with name 'Brick'. Check the ID names of your assignments!\n"), std::string::npos);

	// ambiguous materials
	Project r;
	MaterialReference m;
	m.m_displayName = "Twin";
	// The same entry twice makes the name ambiguous as soon as the assignment uses it. The
	// extraction is called directly, so its exception arrives without clean() collecting it.
	r.m_materials.m_materials = { m, m };
	r.m_assignments.m_assignments = { assignment(Assignment::AT_Material, "Twin") };
	chain = thrownChain([&]() { r.extractUsedMaterials(); });
	ASSERT_EQ(chain.size(), 1u);
	EXPECT_NE(chain[0].find("Check whether there are multiple materials with the name 'Twin'!"), std::string::npos);
}


TEST(Project, CheckParametersStopsAtFirstSection) {
	Project p;
	// One cell in each direction, with defaults for the rest, passes the check. What is added
	// afterwards must therefore be the cause of the failure.
	p.m_disc.XSteps.m_data = {0.1};
	p.m_disc.YSteps.m_data = {1};
	p.m_disc.ZSteps.m_data = {1};
	EXPECT_NO_THROW(p.checkParameters());
	// An initial condition with nothing but a name makes the conditions fail. Checking ends there,
	// so the material assignment "M", which has no definition, does not show up in the chain.
	InitialCond bad = named<InitialCond>("Bad");
	p.m_conditions.m_initialConditions.push_back(bad);
	p.m_assignments.m_assignments = { assignment(Assignment::AT_Material, "M") };	// range outside: not checked
	auto chain = thrownChain([&]() { p.checkParameters(); });
	ASSERT_GE(chain.size(), 2u);
	// Counted from the back because the number of inner levels is left open: the text of the
	// section stands right before the outermost one.
	EXPECT_EQ(chain[chain.size() - 2], "Conditions have invalid parameters.");
	EXPECT_EQ(chain.back(), "Project has invalid/missing parameters.");
}


/*! The run's own checks refuse what it cannot run to its end: a cell below 1 um (as the
	discretiser's 1 nm columns) and a duration beyond 1000 a. */
TEST(Project, CheckParametersRefusesCellsAndDurationsTheRunCannotWorkWith) {
	Project p;
	// Columns are counted from 0, so the second width is reported as column 1. The widths are in
	// metres.
	p.m_disc.XSteps.m_data = {0.1, 1e-9};
	p.m_disc.YSteps.m_data = {1};
	p.m_disc.ZSteps.m_data = {1};
	EXPECT_EQ(thrownChain([&]() { p.checkParameters(); }), (std::vector<std::string>{
		"Invalid discretization found in section 'Discretization', x-steps vector: width 1e-09 m of column 1 is below "
		"the smallest cell width of 0.001 mm (1 um).", "Project has invalid/missing parameters." }));
	// Exactly 1e-6 m is accepted, as only widths below the limit are refused.
	p.m_disc.XSteps.m_data = {0.1, 1e-6};
	EXPECT_NO_THROW(p.checkParameters());
	// 1e308 is still a finite number, but a year has about 3.15e7 s, and the product exceeds the
	// largest double of about 1.8e308. The duration becomes infinite and is shown as "inf a".
	p.m_init.m_interval.setStartAndDuration(0, 1e308, ZEK::Unit("a"));
	EXPECT_EQ(thrownChain([&]() { p.checkParameters(); }), (std::vector<std::string>{
		"Invalid simulation duration inf a: not a finite number.", "Init has invalid parameters.",
		"Project has invalid/missing parameters." }));
}


/*! A grid whose last interval stays open is counted up to the end of the simulation: the same
	grid can be written for a month but not for a year. */
TEST(Project, CheckParametersCountsOpenOutputGridsToTheSimulationEnd) {
	Project p;
	p.m_disc.XSteps.m_data = {0.1};
	p.m_disc.YSteps.m_data = {1};
	p.m_disc.ZSteps.m_data = {1};
	OutputGrid g = named<OutputGrid>("Seconds");
	Interval hourly;
	hourly.m_para[Interval::IP_DURATION].set("Duration", "1 d");
	hourly.m_para[Interval::IP_STEPSIZE].set("StepSize", "1 h");
	Interval open;
	// A duration of 0 leaves the interval open, so it runs from the end of the first day to the
	// end of the simulation.
	open.m_para[Interval::IP_DURATION].set("Duration", "0 d");
	open.m_para[Interval::IP_STEPSIZE].set("StepSize", "1 s");
	g.m_intervals = { hourly, open };
	p.m_outputs.m_grids = { g };
	// The open interval covers 29 days here: 29 * 86400 = 2505600 output times, below the limit of
	// 10000000.
	p.m_init.m_interval.setStartAndDuration(0, 30, ZEK::Unit("d"));
	EXPECT_NO_THROW(p.checkParameters());
	// Now it covers 364 days: 364 * 86400 = 31449600, which the message prints as 3.14496e+07.
	p.m_init.m_interval.setStartAndDuration(0, 365, ZEK::Unit("d"));
	const auto chain = thrownChain([&]() { p.checkParameters(); });
	ASSERT_EQ(chain.size(), 2u);
	EXPECT_EQ(chain[0], "Output Grid 'Seconds' up to the end of the simulation: "
						"The steps give 3.14496e+07 output times, more than 10000000.");
	EXPECT_EQ(chain[1], "Project has invalid/missing parameters.");
}


// An interval after the first that starts after the end of the run writes none of its output
// times: the check names it (the first interval starting late refuses the whole grid instead).
TEST(Project, CheckParametersWarnsAboutGridIntervalsAfterTheSimulationEnd) {
	Project p;
	p.m_disc.XSteps.m_data = {0.1};
	p.m_disc.YSteps.m_data = {1};
	p.m_disc.ZSteps.m_data = {1};
	OutputGrid g = named<OutputGrid>("Days");
	Interval day;
	day.m_para[Interval::IP_DURATION].set("Duration", "1 d");
	day.m_para[Interval::IP_STEPSIZE].set("StepSize", "1 h");
	Interval open;
	open.m_para[Interval::IP_DURATION].set("Duration", "0 d");
	open.m_para[Interval::IP_STEPSIZE].set("StepSize", "1 h");
	struct Case {
		std::vector<Interval> intervals;
		double days;
		const char * warning;	// "" for none
	};
	// Intervals follow one another without a gap, so three of one day start at 0, 1 and 2 d, and
	// messages number them from 1. A run of 1.5 d ends before #3 starts; one of 0.5 d ends before
	// #2, and the case looks for that one. An open interval is treated alike if it starts late,
	// but as the first it starts at 0 and draws no warning.
	const Case CASES[] = {
		{ { day, day, day }, 30, "" },
		{ { day, day, day }, 3, "" },
		{ { day, day, day }, 2, "" },		// the third starts at the end: its first output time is written
		{ { day, day, day }, 1.5, "Output Grid 'Days': Interval #3 starts at 2 d, after the end of the simulation at 1.5 d" },
		{ { day, day, day }, 0.5, "Output Grid 'Days': Interval #2 starts at 1 d, after the end of the simulation at 0.5 d" },
		{ { day, open }, 0.5, "Output Grid 'Days': Interval #2 starts at 1 d" },
		{ { open }, 0.5, "" },
	};
	for (const Case & c : CASES) {
		SCOPED_TRACE(std::to_string(c.days) + " d, " + std::to_string(c.intervals.size()) + " intervals");
		g.m_intervals = c.intervals;
		// The list holds a copy of g, so it has to be filled again after each change of the
		// intervals.
		p.m_outputs.m_grids = { g };
		p.m_init.m_interval.setStartAndDuration(0, c.days, ZEK::Unit("d"));
		MessageRecorder rec;
		// A late interval is no failure: the check passes in each of the cases, and only the
		// messages differ.
		EXPECT_NO_THROW(p.checkParameters());
		if (*c.warning == 0) {
			// Searches for the part these warnings share, so one about any other interval would be
			// noticed as well.
			EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Interval #"), 0);
		}
		else {
			EXPECT_EQ(rec.count(ZEK::MessageType::Warning, c.warning), 1);
		}
	}
}
