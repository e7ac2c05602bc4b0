/*
 * Checks how a model is put together before a run: balance equations and their flags, choice and
 * order of flux and source modules, the folders of a run and the lock on its root. The module
 * tests fill a ModelImpl by hand, with fakes behind its factory pointers, and call setupEquations
 * before setupModules; others go through Model or call Directories::create directly. Results are
 * read from the model's members, from messages caught by a MessageRecorder and from exception
 * texts, where thrownStack gives nested messages joined by '|', innermost first. The folder tests
 * work on real directories below a ScratchDir.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <KORVINA/ArgParser.h>

#include <KORVINA_MODEL/Model.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleOrdering.h>
#include <ZEK/OutputRootLock.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::FakeBE;

namespace {

/*! Index of the first progress message that equals the text; -1 when there is none. */
int position(const KorvinaTest::MessageRecorder & rec, const std::string & text) {
	for (std::size_t i = 0; i < rec.m_entries.size(); ++i)
		if (rec.m_entries[i].msg == text)
			return static_cast<int>(i);
	return -1;
}

KORVINA::BoundaryCond boundaryCond(KORVINA::BoundaryCond::condition_t type, const std::string & name) {
	KORVINA::BoundaryCond bc;
	bc.m_type = type;
	bc.m_name = name;
	return bc;
}

} // namespace


// The flags are not simply the OR of the equation types: BEHeatAir has the energy equation alone
// but also carries BE_AIR, while BEHeatAirPollutant and BEAir are expected without that flag. An
// empty type list is valid and gives zero equations and flags 0.
TEST(ModelSetup, BalanceEquationsAndFlags) {
	struct Case { const char * id; std::vector<int> types; unsigned int flags; };
	const Case cases[] = {
		{ "BEHeatAir", { static_cast<int>(BE_ENERGY) }, BE_ENERGY | BE_AIR },
		{ "BEHeatAirPollutant", { static_cast<int>(BE_ENERGY), static_cast<int>(BE_POLLUTANT) }, BE_ENERGY | BE_POLLUTANT },
		{ "BEAir", {}, 0 },
		{ "BEHeatMoisture", { static_cast<int>(BE_ENERGY), static_cast<int>(BE_MOISTURE) }, BE_ENERGY | BE_MOISTURE }
	};
	for (const Case & c : cases) {
		ModelImpl model;
		model.m_project.m_init.m_balanceEquationModule = c.id;
		KorvinaTest::MessageRecorder rec;
		model.setupEquations(new FakeBE(c.types));
		EXPECT_EQ(model.m_nBalanceEquations, c.types.size()) << c.id;
		EXPECT_EQ(model.m_balanceEquationTypes, c.types) << c.id;
		EXPECT_EQ(model.m_balanceFlags, c.flags) << c.id;
		EXPECT_EQ(model.m_balanceEquationIndex.size(), c.types.size()) << c.id;
		EXPECT_NE(position(rec, std::string("'Fake balance' [") + c.id + "]\n"), -1) << c.id;
	}

	ModelImpl model;
	KorvinaTest::MessageRecorder rec;
	FakeBE * failing = new FakeBE;
	// The fake is told to fail before it is handed over, since setupEquations runs the check
	// itself. Its own message must survive as the inner one, with the setup's context added after
	// it.
	failing->m_failCheck = true;
	EXPECT_EQ(KorvinaModelTest::thrownStack([&] { model.setupEquations(failing); }),
			  "bad parameters|Error initializing BE module.");
}


TEST(ModelSetup, ModuleSelectionOrderAndUserLists) {
	ModelImpl model;
	// setupModules gets its modules through these two pointers, so they have to be set before it
	// is called.
	model.m_createFluxModule = &KorvinaModelTest::createFakeFlux;
	model.m_createSourceModule = &KorvinaModelTest::createFakeSource;
	KORVINA::Init & init = model.m_project.m_init;
	init.m_balanceEquationModule = "BEHeatMoisture";
	// Two heat conduction conditions share one type; the expected order holds a single
	// BCFluxHeatConduction, so modules are chosen per type and not per condition.
	model.m_project.m_conditions.m_boundaryConditions = {
		boundaryCond(KORVINA::BoundaryCond::BT_HeatConduction, "In"),
		boundaryCond(KORVINA::BoundaryCond::BT_HeatConduction, "Out"),
		boundaryCond(KORVINA::BoundaryCond::BT_VaporDiffusion, "Vapour")
	};
	// Each entry pairs a module identifier with the module it replaces. An empty second part adds
	// the module without replacing one. GHeatBridge names a target that was not selected: this
	// gives one warning, but the module is still added.
	init.m_fluxModules = { { "FluxLiquidConvection", "FluxLiquidConvection" },	// removes itself
						   { "FluxSpecial", "" },
						   { "GHeatBridge", "FluxNotThere" } };
	init.m_sourceModules = { { "SourceControlledHeating", "" } };

	KorvinaTest::MessageRecorder rec;
	model.setupEquations(new FakeBE({ static_cast<int>(BE_ENERGY), static_cast<int>(BE_MOISTURE) }));
	model.setupModules();

	std::vector<std::string> order;
	for (const auto & m : model.m_fluxModules)
		order.push_back(m->identifier());
	// priority first, then identifier; boundary modules before inner ones of equal priority
	EXPECT_EQ(order, (std::vector<std::string>{ "BCFluxHeatConduction", "BCFluxVaporDiffusion", "FluxHeatConduction",
												"FluxSpecial", "FluxVaporDiffusion", "GHeatBridge",
												"BCFluxMoistureEnthalpy", "FluxMoistureEnthalpy" }));
	EXPECT_TRUE(model.m_sourceModules.empty()) << "no field conditions: no sources, user sources included";
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Module 'FluxNotThere' is not used in this simulation model.\n"), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Module 'FluxLiquidConvection' is not used"), 0);
	EXPECT_NE(position(rec, "  FluxLiquidConvection [replaces FluxLiquidConvection]\n"), -1);
	// The bracketed identifier is padded to a column of 30 characters: the tag has 22, so 8 spaces
	// follow, then the separating space.
	const std::string tag = "[BCFluxHeatConduction]";
	EXPECT_NE(position(rec, "  " + tag + std::string(30 - tag.size(), ' ') + " BCFluxHeatConduction \n"), -1);
	// Inner modules are selected before boundary modules, although the final list puts the
	// boundary ones first among equals; that order comes from sorting, not from selection.
	EXPECT_LT(position(rec, "Selecting standard flux modules:\n"), position(rec, "Selecting standard boundary flux modules:\n"));
	EXPECT_EQ(position(rec, "No boundary conditions parameterized.\n"), -1);
}


TEST(ModelSetup, SourcesOnlyWithFieldConditions) {
	ModelImpl model;
	model.m_createFluxModule = &KorvinaModelTest::createFakeFlux;
	model.m_createSourceModule = &KorvinaModelTest::createFakeSource;
	model.m_project.m_init.m_balanceEquationModule = "BEHeat";
	KORVINA::FieldCond heater;
	heater.m_type = KORVINA::FieldCond::FT_EnergySource;
	heater.m_name = "Heater";
	// The same condition twice: the messages list both, but only one source module may result.
	model.m_project.m_conditions.m_fieldConditions = { heater, heater };
	// The user module replaces SourceEnergy, which the heater brings in, so it is the only source
	// module left.
	model.m_project.m_init.m_sourceModules = { { "SourceControlledHeating", "SourceEnergy" } };

	KorvinaTest::MessageRecorder rec;
	model.setupEquations(new FakeBE({ static_cast<int>(BE_ENERGY) }));
	model.setupModules();
	ASSERT_EQ(model.m_sourceModules.size(), 1u);
	EXPECT_STREQ(model.m_sourceModules[0]->identifier(), "SourceControlledHeating");
	EXPECT_NE(position(rec, "No boundary conditions parameterized.\n"), -1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "  EnergySource\n"), 2);
}


// The setup gets as far as reading the project and filling placeholders and quantities before the
// balance module is looked up, so those results can still be checked after the exception.
TEST(ModelSetup, UnknownBalanceModuleStopsTheSetup) {
	KorvinaTest::ScratchDir dir;
	std::ifstream in(std::string(KORVINA_TEST_DATA_DIR) + "/WallBEAir.k6p");
	std::stringstream text;
	text << in.rdbuf();
	// Guards the premise of the test: with another balance module in the data file, the expected
	// message further down would not fit.
	ASSERT_NE(text.str().find("<BalanceEquationModule>BEAir</BalanceEquationModule>"), std::string::npos);
	const std::string project = text.str();
	const std::string projectFile = dir.write("wall.k6p", project);
	// a quantity file beside the project adds a flux quantity, which gets its boundary twin
	dir.write("quantities.txt", "FLUX FluxSpecial\t[W/m2]\t{#102030}\t'Special flux'\n");

	KORVINA::ArgParser args;
	// The install directory placeholder is derived from the program path in argv[0]:
	// "/opt/korvina/KorvinaSolver" gives "/opt/korvina".
	const char * argv[] = { "/opt/korvina/KorvinaSolver", projectFile.c_str() };
	args.parse(2, argv);

	Model model;
	KorvinaTest::MessageRecorder rec;
	// Has to come before init. The root is named after the project file without its extension,
	// beside it: wall.k6p gives wall/results.
	model.setupDirectories(args, args.m_projectFile);
	EXPECT_TRUE(std::filesystem::is_directory(dir.path("wall/results")));
	EXPECT_EQ(KorvinaModelTest::thrownStack([&] { model.init(args); }),
			  "There is no BE module known with identifier 'BEAir'.|Error during model setup.");
	const ModelImpl & impl = *model.impl();
	EXPECT_EQ(impl.m_project.m_placeholders.at("Install Directory").str(), "/opt/korvina");
	EXPECT_EQ(impl.m_project.m_placeholders.at("Project Directory").str(), dir.str());
	EXPECT_GE(static_cast<int>(impl.m_quantityManager.index(ZEK::Quantity(ZEK::Quantity::BCFLUX, "FluxSpecial"))), 0);
	// This quantity does not come from the quantity file, whose single line declares FluxSpecial;
	// built-in flux quantities have a boundary twin as well.
	EXPECT_GE(static_cast<int>(impl.m_quantityManager.index(ZEK::Quantity(ZEK::Quantity::BCFLUX, "FluxHeatConduction"))), 0);
	EXPECT_NE(position(rec, "Project read successfully.\n"), -1);
}


TEST(ModelSetup, DirectoriesOfARun) {
	KorvinaTest::ScratchDir dir;
	Directories dirs;
	// A relative root is resolved against the first argument; the absolute one further down is
	// taken as it is.
	dirs.create(dir.str(), "rel/root");
	EXPECT_EQ(dirs.rootDir.str(), dir.path("rel/root"));
	EXPECT_EQ(dirs.logDir.str(), dir.path("rel/root/log"));
	EXPECT_TRUE(std::filesystem::is_directory(dir.path("rel/root/var")));
	dirs.create(dir.str(), dir.path("abs"));
	EXPECT_EQ(dirs.resultsDir.str(), dir.path("abs/results"));

	// a file where a directory belongs: the error names it and no path is stored
	dir.write("blocked/log", "not a directory");
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { dirs.create(dir.str(), "blocked"); }),
			  "Cannot create directory '" + dir.path("blocked/log") + "': a file of this name is in the way.");
	// The same object held valid paths from the two calls before, so a failed create must also
	// clear what was stored earlier.
	EXPECT_FALSE(dirs.rootDir.isValid());

	KORVINA::ArgParser args;
	const char * argv[] = { "KorvinaSolver", "x.k6p" };
	args.parse(2, argv);
	Model model;
	// The path passed as second argument is the one that is checked and named, not the "x.k6p" in
	// the arguments.
	EXPECT_EQ(KorvinaModelTest::thrownStack([&] { model.setupDirectories(args, dir.path("missing.k6p")); }),
			  "Project file '" + dir.path("missing.k6p") + "' does not exist (or access denied).|"
			  "Initialization of Korvina Model for project '" + dir.path("missing.k6p") + "' failed.");
}


/*! A root or folder of a run that is a link to nothing is named as such (the system's "File
	exists" told nothing); the link stays as it is. */
TEST(ModelSetup, DanglingLinkInPlaceOfADirectoryIsNamed) {
	for (const char * link : { "dangling", "dangling2/log" }) {
		SCOPED_TRACE(link);
		KorvinaTest::ScratchDir dir;
		// Without a '/' find returns npos and substr keeps the whole text, so "dangling" is itself
		// the root; "dangling2/log" gives the root "dangling2" with the link one level below.
		const std::string root = std::string(link).substr(0, std::string(link).find('/'));
		// The link needs an existing parent: for "dangling2/log" this makes dangling2, for
		// "dangling" it is the scratch directory, which is already there.
		std::filesystem::create_directories(std::filesystem::path(dir.path(link)).parent_path());
		std::filesystem::create_symlink(dir.path("nowhere"), dir.path(link));
		// Both modes must refuse with the same text. The second pass also shows that the first one
		// neither removed nor followed the link.
		for (const bool makingOnly : { false, true }) {
			ZEK::OutputRootLock lock;
			Directories dirs;
			EXPECT_EQ(KorvinaModelTest::thrownText([&] { dirs.create(dir.str(), root, &lock, makingOnly); }),
					  "Cannot create directory '" + dir.path(link) + "': it is a symbolic link to '"
					  + dir.path("nowhere") + "', which is not there.");
			EXPECT_FALSE(dirs.rootDir.isValid());
			// is_symlink looks at the link itself, while exists follows a path to its target;
			// together they show that the link is kept and nothing was created through it.
			EXPECT_TRUE(std::filesystem::is_symlink(dir.path(link)));
			EXPECT_FALSE(std::filesystem::exists(dir.path("nowhere")));
		}
	}
}


/*! A reading of a root (makingOnly) that finds another process making its folders under the
	root's lock waits for them a moment rather than failing; one that holds the root longer
	(a run) still refuses it, naming the holder. */
TEST(ModelSetup, ReadingWaitsBrieflyForAnotherMakingTheFolders) {
	// The two times bracket the waiting time of create: it has to outlast 150 ms but give up well
	// before 6000 ms.
	const struct { const char * m_name; int m_heldMs; bool m_makes; bool m_refused; } cases[] = {
		{ "another reading making the folders", 150, true, false },
		{ "another process holding the root for long", 6000, false, true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string root = dir.path("root");
		std::filesystem::create_directory(root);
		// The pipe orders the two processes: the child writes its byte only after trying to lock,
		// and the parent blocks in read until then. Without it, create could run before the root
		// is held.
		int ready[2];
		ASSERT_EQ(::pipe(ready), 0);
		const pid_t child = ::fork();
		ASSERT_GE(child, 0);
		// The child must not return into the test framework, or the remaining tests would run
		// twice. It leaves through _exit, which skips destructors and exit handlers, so the root
		// stays held until the process ends.
		if (child == 0) {
			ZEK::OutputRootLock lock;
			long holder = 0;
			std::string errmsg;
			const bool held = lock.acquire(root, holder, errmsg);
			const char byte = held ? '1' : '0';
			(void)!::write(ready[1], &byte, 1);
			::usleep(static_cast<useconds_t>(c.m_heldMs) * 1000);
			if (c.m_makes)
				for (const char * sub : { "/log", "/var", "/results" })
					std::filesystem::create_directory(root + sub);
			::_exit(0);
		}
		char byte = 0;
		ASSERT_EQ(::read(ready[0], &byte, 1), 1);
		ASSERT_EQ(byte, '1');
		ZEK::OutputRootLock lock;
		Directories dirs;
		const std::string thrown = KorvinaModelTest::thrownText([&] { dirs.create(dir.str(), "root", &lock, true); });
		// The holder is still asleep here, so the message can name its process id. It is then
		// killed, which spares the test the rest of the 6 seconds, and no folder may have been
		// made under the held root.
		if (c.m_refused) {
			EXPECT_NE(thrown.find("is in use by another solver run or FMU instance (process " + std::to_string(child)),
					  std::string::npos) << thrown;
			EXPECT_FALSE(std::filesystem::exists(root + "/log"));
			::kill(child, SIGKILL);
		}
		else {
			EXPECT_EQ(thrown, "<no exception>");
			EXPECT_EQ(dirs.varDir.str(), root + "/var");
		}
		// Collects the ended child in both cases, so that no zombie process is left behind for the
		// next pass.
		int status = 0;
		::waitpid(child, &status, 0);
		::close(ready[0]);
		::close(ready[1]);
	}
}


// Sorting by identifier alone would put BCFluxRainEnthalpy second and FluxAirConvectionEnthalpy
// third. They are expected third and last, which shows that priority outranks the name.
TEST(ModelSetup, ModuleOrderingIsByPriorityThenIdentifier) {
	std::vector<std::unique_ptr<AbstractModuleFlux> > modules;
	for (const char * id : { "FluxAirConvectionEnthalpy", "FluxHeatConduction", "BCFluxRainEnthalpy",
							 "FluxMoistureEnthalpy", "BCFluxHeatConduction" })
		modules.emplace_back(KorvinaModelTest::createFakeFlux(id));
	orderModules(modules);
	std::vector<std::string> ids;
	for (const auto & m : modules)
		ids.push_back(m->identifier());
	EXPECT_EQ(ids, (std::vector<std::string>{ "BCFluxHeatConduction", "FluxHeatConduction", "BCFluxRainEnthalpy",
											  "FluxMoistureEnthalpy", "FluxAirConvectionEnthalpy" }));
}
