// A continued run (-r) either continues every result file whole or is refused with every result
// file as it was: each file is checked (header, rows, form, the project's inputs) before any is cut
// back, and the files are only cut once the run has taken its restart data.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/Exception.h>

#include <KORVINA/ArgParser.h>
#include <KORVINA/InputRecord.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <KORVINA/SolverParameterRanges.h>

#include <TABLO/Tablo.h>

#include <ODEKIT/SolverControlFramework.h>

#include <KORVINA_MODEL/Model.h>
#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream strm;
	strm << in.rdbuf();
	return strm.str();
}

std::string fixture(const std::string & name) {
	return readFile(std::string(KORVINA_TEST_DATA_DIR) + "/" + name);
}

/*! The text with the first occurrence of from replaced; empty when it is not there. */
std::string replaced(const std::string & text, const std::string & from, const std::string & to) {
	const std::size_t pos = text.find(from);
	if (pos == std::string::npos)
		return std::string();
	std::string result = text;
	result.replace(pos, from.size(), to);
	return result;
}

const char * const DURATION_72 = "<ZEK:Parameter name=\"Duration\" unit=\"h\">72</ZEK:Parameter>";

std::string withDuration(const std::string & project, int hours) {
	return replaced(project, DURATION_72, "<ZEK:Parameter name=\"Duration\" unit=\"h\">" + std::to_string(hours)
					+ "</ZEK:Parameter>");
}

/*! A project of the output_restart fixtures in its own folder (output root <folder>/wall), run
	through the model and the solver framework as the solver program does it. */
struct WallRun {
	WallRun(const KorvinaTest::ScratchDir & dir, const std::string & folder, const std::string & project) :
		m_dir(dir), m_folder(folder)
	{
		dir.write(folder + "/out_Masonry_2002.m6", fixture("out_Masonry_2002.m6"));
		m_projectFile = dir.write(folder + "/wall.k6p", project);
	}

	void rewrite(const std::string & project) const { m_dir.write(m_folder + "/wall.k6p", project); }

	/*! Integrates to the end, continuing from the restart file when asked; restart mode 2 keeps
		every block. */
	void run(bool restart = false, unsigned int restartMode = 1, double restartFrom = -1,
			 const std::atomic<bool> * stop = nullptr) const {
		KORVINA::ArgParser args;
		std::vector<const char *> argv = { "KorvinaSolver" };
		if (restart)
			argv.push_back("-r");
		argv.push_back(m_projectFile.c_str());
		args.parse(static_cast<int>(argv.size()), argv.data());
		KORVINA_MODEL::Model model;
		model.setupDirectories(args, args.m_projectFile);
		model.init(args);
		ODEKIT::SolverControlFramework framework(model.modelInterface());
		framework.m_logDir = model.dirs().logDir;
		framework.m_restartFilename = restartFile();
		framework.m_restartMode = restartMode;
		framework.m_stopRequest = stop;
		// (the graphical solver's continuation from a chosen check point)
		if (restartFrom >= 0)
			framework.restartFrom(restartFrom);
		else
			framework.restart(restart ? -1 : 0);
	}

	/*! The messages of the refusal of a continued run; empty when it continued. */
	std::string refusal() const {
		std::string message;
		try {
			run(true);
		}
		catch (const ZEK::Exception & ex) {
			for (const std::string & m : KorvinaTest::messages(ex))
				message += m + "\n";
			if (message.empty())
				message = "(refused without a message)";
		}
		return message;
	}

	std::string root() const { return m_dir.path(m_folder + "/wall"); }
	std::string results() const { return root() + "/results"; }
	std::string restartFile() const { return root() + "/var/restart.bin"; }
	std::string recordFile() const { return KORVINA::InputRecord::recordFile(ZEK::Path(root())).str(); }

	/*! The result files, the record of the inputs and the restart file, by path. */
	std::map<std::string, std::string> files() const {
		std::map<std::string, std::string> bytes;
		for (const fs::directory_entry & e : fs::directory_iterator(results()))
			if (e.is_regular_file())
				bytes[e.path().string()] = readFile(e.path().string());
		for (const std::string & f : { recordFile(), restartFile() })
			bytes[f] = readFile(f);
		return bytes;
	}

	/*! The names of the result files (of rows, no geometry file) in the results folder. */
	std::vector<std::string> resultFileNames() const {
		std::map<std::string, std::string> listed;
		for (const fs::directory_entry & e : fs::directory_iterator(results()))
			if (e.is_regular_file())
				listed[e.path().string()] = std::string();
		return names(listed);
	}

	/*! The names of the result files (of rows) among the paths. */
	static std::vector<std::string> names(const std::map<std::string, std::string> & files) {
		std::vector<std::string> found;
		for (const auto & f : files) {
			const std::string extension = fs::path(f.first).extension().string();
			if (extension == ".k6o" || extension == ".k6b")
				found.push_back(fs::path(f.first).filename().string());
		}
		return found;
	}

	/*! Writes the files back as they were (a folder or protection in a file's place undone). */
	void restore(const std::map<std::string, std::string> & bytes) const {
		for (const auto & f : bytes) {
			std::error_code ec;
			if (fs::is_directory(fs::symlink_status(f.first, ec)))
				fs::remove_all(f.first, ec);
			fs::permissions(f.first, fs::perms::owner_read | fs::perms::owner_write, ec);
			std::ofstream(f.first, std::ios::binary | std::ios::trunc) << f.second;
		}
	}

	/*! Writes the record of the inputs as if the run had been started with the project as it is
		now: the continuation is then checked by the restart data and the result files alone. */
	void recordPresentProject() const {
		KORVINA::Project present;
		present.readXML(ZEK::Path(m_projectFile));
		KORVINA::InputRecord::of(present, ZEK::Path(m_projectFile).parentPath()).write(ZEK::Path(recordFile()));
	}

	/*! The time points (in hours) of a result file. */
	std::vector<double> hours(const std::string & file) const {
		TABLO::Tablo t;
		t.read(ZEK::Path(results() + "/" + file));
		std::vector<double> h;
		for (double s : t.m_timePoints)
			h.push_back(s / 3600);
		return h;
	}

	const KorvinaTest::ScratchDir &	m_dir;
	std::string						m_folder;
	std::string						m_projectFile;
	KorvinaTest::MessageRecorder	m_messages;
};

/*! A run of 30 h whose restart file keeps only its blocks up to 18 h, as of a run killed after
	writing its rows up to 30 h: a continued run cuts every result file back to 18 h. */
void runStoppedBehindItsLastCheckPoint(const WallRun & run) {
	run.run(false, 2);
	const std::string bytes = readFile(run.restartFile());
	ASSERT_GT(bytes.size(), 12u);
	std::uint32_t count = 0;
	std::memcpy(&count, bytes.data() + 8, 4);
	const std::size_t blockLength = 12 + 8*static_cast<std::size_t>(count);
	std::size_t kept = 0;
	for (std::size_t pos = 0; pos + blockLength <= bytes.size(); pos += blockLength) {
		double t = 0;
		std::memcpy(&t, bytes.data() + pos, 8);
		if (t > 18*3600.0)
			break;
		kept = pos + blockLength;
	}
	ASSERT_GT(kept, 0u);
	ASSERT_LT(kept, bytes.size()) << "blocks after 18 h";
	fs::resize_file(run.restartFile(), kept);
}

/*! The first stored value of the outputs in the last block of a restart file set to NaN, the
	block's checksum (64-bit FNV-1a over time, count and values) written anew: the block is read,
	its data are refused once the run takes them, after the set-up. */
void storeNaNInTheOutputData(const std::string & restartFile) {
	std::string bytes = readFile(restartFile);
	std::uint32_t count = 0;
	std::memcpy(&count, bytes.data() + 8, 4);
	const std::size_t blockLength = 12 + 8*static_cast<std::size_t>(count);
	const std::size_t block = (bytes.size()/blockLength - 1)*blockLength;
	const std::size_t tag = bytes.find("KOUTST02", block);
	ASSERT_NE(tag, std::string::npos);
	ASSERT_LT(tag, block + blockLength);
	const double nan = std::numeric_limits<double>::quiet_NaN();
	std::memcpy(&bytes[tag + 16], &nan, 8);
	std::uint64_t hash = 14695981039346656037ull;
	for (std::size_t i = block; i < block + blockLength - 8; ++i) {
		hash ^= static_cast<unsigned char>(bytes[i]);
		hash *= 1099511628211ull;
	}
	std::memcpy(&bytes[block + blockLength - 8], &hash, 8);
	std::ofstream(restartFile, std::ios::binary | std::ios::trunc) << bytes;
}

const std::vector<double> SIX_HOURLY_TO_48 = { 0, 6, 12, 18, 24, 30, 36, 42, 48 };

} // namespace


TEST(ContinuedRunChecks, ARefusalOnAnyResultFileLeavesEveryFileAsItWas) {
	// a run stopped behind its last check point with daily outputs of every time type, a six-hourly
	// profile and two pipe files (checked last); one file that cannot be continued refuses the run
	// before any other is cut back, in either form, also when the refusal comes from the restart
	// data after the set-up
	const std::string PIPE_TR = "Pipe - PipeCollectorTr";
	struct Case {
		const char *	label;
		bool			binary;
		/*! Makes one file unfit for continuing (or the project unfit for its restart data). */
		std::function<void(const WallRun &)>	damage;
		const char *	named;
	};
	auto editText = [](const std::string & path, const std::string & from, const std::string & to) {
		const std::string text = replaced(readFile(path), from, to);
		ASSERT_FALSE(text.empty()) << from << " in " << path;
		std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
	};
	const Case cases[] = {
		{ "nothing damaged", false, nullptr, nullptr },
		{ "pipe file of another unit", false, [&](const WallRun & r) {
			editText(r.results() + "/" + PIPE_TR + ".k6o", "VALUE_UNIT    = C", "VALUE_UNIT    = K"); },
		  "its VALUE_UNIT is 'K', the run writes 'C'" },
		{ "pipe file with a row off the grid", false, [&](const WallRun & r) {
			editText(r.results() + "/" + PIPE_TR + ".k6o", "\n12 ", "\n11 "); },
		  "is not one of the grid's times" },
		{ "write-protected pipe file", false, [&](const WallRun & r) {
			fs::permissions(r.results() + "/" + PIPE_TR + ".k6o", fs::perms::owner_read | fs::perms::group_read); },
		  "is write-protected" },
		{ "symbolic link at a pipe file's name", false, [&](const WallRun & r) {
			// (a link to a copy of the file itself: the run would replace the link by a file)
			const std::string path = r.results() + "/" + PIPE_TR + ".k6o";
			fs::rename(path, r.root() + "/pipe copy.k6o");
			fs::create_symlink(r.root() + "/pipe copy.k6o", path); },
		  "is a symbolic link" },
		{ "folder in a pipe file's place", false, [&](const WallRun & r) {
			fs::remove(r.results() + "/" + PIPE_TR + ".k6o");
			fs::create_directory(r.results() + "/" + PIPE_TR + ".k6o"); },
		  "is not a regular file" },
		{ "last output file of another quantity", false, [&](const WallRun & r) {
			editText(r.results() + "/HeatFluxDailyIntegral.k6o", "QUANTITY_KW   = FluxHeatConduction",
					 "QUANTITY_KW   = FluxVaporDiffusion"); },
		  "its QUANTITY_KW is 'FluxVaporDiffusion', the run writes 'FluxHeatConduction'" },
		{ "binary: write-protected pipe file", true, [&](const WallRun & r) {
			fs::permissions(r.results() + "/" + PIPE_TR + ".k6b", fs::perms::owner_read | fs::perms::group_read); },
		  "is write-protected" },
		{ "binary: last output file of another time unit", true, [&](const WallRun & r) {
			// the binary header holds the time unit as a short string: "h" becomes "d"
			const std::string path = r.results() + "/HeatFluxDailyIntegral.k6b";
			std::string bytes = readFile(path);
			const std::string unit = std::string("\x01\x00\x00\x00h", 5);
			const std::size_t pos = bytes.find(unit);
			ASSERT_NE(pos, std::string::npos);
			bytes[pos + 4] = 'd';
			std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; },
		  "its TIME_UNIT is 'd', the run writes 'h'" },
		{ "restart data holding a stored value that is no number", false, [&](const WallRun & r) {
			storeNaNInTheOutputData(r.restartFile()); },
		  "that is not a finite number" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		KorvinaTest::ScratchDir dir;
		std::string project = withDuration(fixture("output_restart/pipewall.k6p"), 30);
		if (c.binary)
			project = replaced(project, "<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>",
							   "<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>\n\t\t<ZEK:Flag name=\"BinaryFormat\">true</ZEK:Flag>");
		ASSERT_FALSE(project.empty());
		WallRun run(dir, "run", project);
		runStoppedBehindItsLastCheckPoint(run);
		ASSERT_EQ(run.hours(PIPE_TR + (c.binary ? ".k6b" : ".k6o")), (std::vector<double>{ 0, 6, 12, 18, 24, 30 }));
		run.rewrite(replaced(project, "<ZEK:Parameter name=\"Duration\" unit=\"h\">30</ZEK:Parameter>",
							 "<ZEK:Parameter name=\"Duration\" unit=\"h\">48</ZEK:Parameter>"));
		if (c.damage == nullptr) {
			// every file continued whole: the rows after the check point written once again
			const std::string message = run.refusal();
			ASSERT_EQ(message, "");
			for (const std::string & f : { PIPE_TR, std::string("Pipe - PipeCollectorQdot"), std::string("TemperatureProfile") })
				EXPECT_EQ(run.hours(f + ".k6o"), SIX_HOURLY_TO_48) << f;
			for (const char * f : { "TemperatureDailyMean", "HeatFluxDailyMax", "HeatFluxDailyMin", "HeatFluxDailyIntegral" })
				EXPECT_EQ(run.hours(std::string(f) + ".k6o"), (std::vector<double>{ 0, 24, 48 })) << f;
			continue;
		}
		c.damage(run);
		const std::map<std::string, std::string> before = run.files();
		const std::string message = run.refusal();
		EXPECT_NE(message.find(c.named), std::string::npos) << message;
		for (const auto & f : before)
			EXPECT_TRUE(readFile(f.first) == f.second) << f.first << " was changed";
		EXPECT_EQ(run.resultFileNames(), WallRun::names(before)) << "no result file was begun";
	}
}


namespace {

/*! One changed input of the sweep: its name, the change on the project, the section a continued
	run names for it, and whether the result files (their header or rows) or the restart data tell
	it too when the record of the inputs does not. */
struct InputChange {
	std::string								m_name;
	std::function<void(KORVINA::Project &)>	m_change;
	/*! Empty for a change a continued run may have (the end of the run). */
	std::string								m_section;
	bool									m_filesTell = true;
	/*! An output setting that shows in no result file: the restart data tell it. */
	bool									m_restartDataTell = false;
};

/*! A parameter set to another value: half again its value in its unit (1 when 0 or not set). */
void changeParameter(ZEK::Parameter & p, const char * enumType, int i) {
	if (p.name.empty()) {
		const std::string unit = KORVINA::KeywordList::Unit(enumType, i);
		p = ZEK::Parameter(KORVINA::KeywordList::Keyword(enumType, i), 1, unit.empty() ? "---" : unit);
		// a convergence factor is below one
		if (std::string(enumType) == "SolverSettings::para_t"
			&& !KORVINA::SolverParameterRanges::problem(static_cast<KORVINA::SolverSettings::para_t>(i), p.value).empty())
			p = ZEK::Parameter(p.name, 0.5, p.IO_unit);
		return;
	}
	const double value = p.get_value();
	double changed = value == 0 ? 1.0 : 1.5*value;
	// a solver setting stays within the range the project reader takes (MaxOrder 5 becomes 4)
	if (std::string(enumType) == "SolverSettings::para_t") {
		const KORVINA::SolverSettings::para_t para = static_cast<KORVINA::SolverSettings::para_t>(i);
		for (double candidate : { changed, 0.5*value, value - 1, value + 1 }) {
			ZEK::Parameter trial(p.name, candidate, p.IO_unit);
			if (KORVINA::SolverParameterRanges::problem(para, trial.value).empty()) {
				changed = candidate;
				break;
			}
		}
	}
	p.set(changed, p.IO_unit);
}

void toggleFlag(ZEK::Flag & f, const char * enumType, int i) {
	f.set(KORVINA::KeywordList::Keyword(enumType, i), !(!f.name.empty() && f.state));
}

const char * const SETTINGS = "the simulation settings (other than the end of the run)";
const char * const OUTPUTS = "the outputs";

/*! Every simulation parameter of the project's keyword lists, every field of an output definition
	and of an output grid, each changed alone. */
std::vector<InputChange> inputChanges() {
	using KORVINA::KeywordList::Keyword;
	using KORVINA::KeywordList::MaxIndex;
	std::vector<InputChange> changes;
	for (int i = 0; i <= MaxIndex("Init::para_t"); ++i)
		changes.push_back({ Keyword("Init::para_t", i), [i](KORVINA::Project & p) {
			changeParameter(p.m_init.m_para[i], "Init::para_t", i); }, SETTINGS });
	for (int i = 0; i <= MaxIndex("Init::intpara_t"); ++i)
		changes.push_back({ Keyword("Init::intpara_t", i), [i](KORVINA::Project & p) {
			ZEK::IntParameter & ip = p.m_init.m_intpara[i];
			ip.set(Keyword("Init::intpara_t", i), ip.name.empty() ? 1 : ip.value + 1); }, SETTINGS });
	for (int i = 0; i <= MaxIndex("Init::flag_t"); ++i)
		changes.push_back({ Keyword("Init::flag_t", i), [i](KORVINA::Project & p) {
			toggleFlag(p.m_init.m_flags[i], "Init::flag_t", i); }, SETTINGS });
	for (int i = 0; i <= MaxIndex("Init::defaultInitialCondition_t"); ++i)
		changes.push_back({ Keyword("Init::defaultInitialCondition_t", i), [i](KORVINA::Project & p) {
			changeParameter(p.m_init.m_defaultInitialCondition[i], "Init::defaultInitialCondition_t", i); }, SETTINGS });
	changes.push_back({ "LambdaSelection", [](KORVINA::Project & p) {
		p.m_init.m_lambdaSelection = (p.m_init.m_lambdaSelection + 1) % (MaxIndex("Init::lambdaSelection_t") + 1); },
		SETTINGS });
	changes.push_back({ "BalanceEquationModule", [](KORVINA::Project & p) {
		p.m_init.m_balanceEquationModule = "BEHeatMoisture"; }, SETTINGS });
	for (int i = 0; i <= MaxIndex("SolverSettings::para_t"); ++i)
		changes.push_back({ std::string("SolverParameter ") + Keyword("SolverSettings::para_t", i), [i](KORVINA::Project & p) {
			changeParameter(p.m_init.m_solverSettings.m_para[i], "SolverSettings::para_t", i); }, SETTINGS });
	for (int i = 0; i <= MaxIndex("SolverSettings::flag_t"); ++i)
		changes.push_back({ std::string("SolverParameter ") + Keyword("SolverSettings::flag_t", i), [i](KORVINA::Project & p) {
			toggleFlag(p.m_init.m_solverSettings.m_flags[i], "SolverSettings::flag_t", i); }, SETTINGS });
	changes.push_back({ "Integrator", [](KORVINA::Project & p) {
		p.m_init.m_solverSettings.m_integrator = KORVINA::SolverSettings::I_ImplicitEuler; }, SETTINGS });
	changes.push_back({ "LESSolver", [](KORVINA::Project & p) {
		p.m_init.m_solverSettings.m_lesSolver = KORVINA::SolverSettings::LES_Dense; }, SETTINGS });
	// the simulation interval: only its end may change
	for (int i = 0; i <= MaxIndex("Interval::para_t"); ++i) {
		const std::string name = std::string("Interval ") + Keyword("Interval::para_t", i);
		if (i == KORVINA::Interval::IP_DURATION)
			changes.push_back({ name, [](KORVINA::Project & p) {
				p.m_init.m_interval.m_para[KORVINA::Interval::IP_DURATION].set(48, ZEK::Unit("h")); }, "" });
		else if (i == KORVINA::Interval::IP_END)
			changes.push_back({ name, [](KORVINA::Project & p) {
				p.m_init.m_interval.m_para[KORVINA::Interval::IP_DURATION].clear();
				p.m_init.m_interval.m_para[KORVINA::Interval::IP_END] = ZEK::Parameter("End", 48, "h"); }, "" });
		else
			changes.push_back({ name, [i](KORVINA::Project & p) {
				ZEK::Parameter & para = p.m_init.m_interval.m_para[i];
				if (para.name.empty() || para.value == 0)
					para = ZEK::Parameter(Keyword("Interval::para_t", i), 1, "h");
				else
					para.set(1.5*para.get_value(), para.IO_unit); }, SETTINGS });
	}
	// the settings of all result files; the reference values and the digits of text rows do not
	// show in a file's header, the restart data carry them
	for (int i = 0; i <= MaxIndex("Outputs::para_t"); ++i)
		changes.push_back({ std::string("Outputs ") + Keyword("Outputs::para_t", i), [i](KORVINA::Project & p) {
			// (within the range: the largest humidity of the hygric values is 95 % or less)
			ZEK::Parameter & para = p.m_outputs.m_para[i];
			if (para.name.empty())
				changeParameter(para, "Outputs::para_t", i);
			else
				para.set(0.9*para.get_value(), para.IO_unit); }, OUTPUTS, true, true });
	for (int i = 0; i <= MaxIndex("Outputs::intpara_t"); ++i)
		changes.push_back({ std::string("Outputs ") + Keyword("Outputs::intpara_t", i), [i](KORVINA::Project & p) {
			p.m_outputs.m_intpara[i].set(Keyword("Outputs::intpara_t", i), 9); }, OUTPUTS, true, true });
	changes.push_back({ "Outputs TimeUnit", [](KORVINA::Project & p) { p.m_outputs.m_timeUnit = ZEK::Unit("min"); },
						OUTPUTS });
	changes.push_back({ "Outputs BinaryFormat", [](KORVINA::Project & p) {
		p.m_outputs.m_binaryFormat.set("BinaryFormat", true); }, OUTPUTS });
	// the fields of an output definition (the six-hourly temperature profile, in C)
	auto profile = [](KORVINA::Project & p) -> KORVINA::OutputFile & { return p.m_outputs.m_outputFiles[0]; };
	changes.push_back({ "OutputFile Quantity", [profile](KORVINA::Project & p) {
		profile(p).m_quantity = "ThermalConductivity";
		profile(p).m_unit.clear(); }, OUTPUTS });
	changes.push_back({ "OutputFile unit", [profile](KORVINA::Project & p) { profile(p).m_unit = "K"; }, OUTPUTS });
	changes.push_back({ "OutputFile TimeType", [profile](KORVINA::Project & p) {
		profile(p).m_timeType = KORVINA::OutputFile::OTT_MAX; }, OUTPUTS });
	changes.push_back({ "OutputFile SpaceType", [profile](KORVINA::Project & p) {
		profile(p).m_spaceType = KORVINA::OutputFile::OST_MEAN; }, OUTPUTS });
	changes.push_back({ "OutputFile OutputGrid", [profile](KORVINA::Project & p) { profile(p).m_gridName = "Daily"; },
						OUTPUTS });
	// the fields of its grid: a later end shows in no row written so far
	for (int i = 0; i <= MaxIndex("Interval::para_t"); ++i) {
		const bool shown = i == KORVINA::Interval::IP_START || i == KORVINA::Interval::IP_STEPSIZE;
		changes.push_back({ std::string("OutputGrid ") + Keyword("Interval::para_t", i), [i](KORVINA::Project & p) {
			ZEK::Parameter & para = p.m_outputs.m_grids[1].m_intervals[0].m_para[i];
			if (i == KORVINA::Interval::IP_DURATION)
				p.m_outputs.m_grids[1].m_intervals[0].m_para[KORVINA::Interval::IP_END].clear();
			if (i == KORVINA::Interval::IP_START || para.name.empty())
				para = ZEK::Parameter(Keyword("Interval::para_t", i), i == KORVINA::Interval::IP_START ? 1 : 96, "h");
			else
				para.set(1.5*para.get_value(), para.IO_unit); }, OUTPUTS, shown });
	}
	return changes;
}

} // namespace


TEST(ContinuedRunChecks, EveryChangedInputButTheEndIsRefusedLeavingTheFiles) {
	// a run stopped behind its last check point, continued with one input changed: refused, naming
	// the part of the project that differs, every file as it was; the end of the run may change.
	// With a record of the inputs as of the changed project (as a state restored into a new
	// instance has none), the restart data (the settings, the output settings no file shows) or the
	// result files (the outputs) refuse.
	KorvinaTest::ScratchDir dir;
	const std::string project = withDuration(fixture("output_restart/wall.k6p"), 30);
	WallRun run(dir, "run", project);
	runStoppedBehindItsLastCheckPoint(run);
	const std::map<std::string, std::string> stopped = run.files();
	KORVINA::Project original;
	original.readXML(ZEK::Path(run.m_projectFile));
	// the project as its writer writes it is the same project
	original.writeXML(run.m_projectFile, false);
	ASSERT_EQ(run.refusal(), "") << "compared as the same inputs";
	run.restore(stopped);

	const std::vector<InputChange> changes = inputChanges();
	std::size_t refused = 0;
	for (const InputChange & c : changes) {
		SCOPED_TRACE(c.m_name);
		KORVINA::Project changed;
		changed.readXML(ZEK::Path(std::string(KORVINA_TEST_DATA_DIR) + "/output_restart/wall.k6p"));
		changed.m_init.m_interval.m_para[KORVINA::Interval::IP_DURATION].set(30, ZEK::Unit("h"));
		c.m_change(changed);
		if (!c.m_section.empty())
			changed.m_init.m_interval.m_para[KORVINA::Interval::IP_DURATION].set(48, ZEK::Unit("h"));
		changed.writeXML(run.m_projectFile, false);
		const std::string message = run.refusal();
		if (c.m_section.empty()) {
			EXPECT_EQ(message, "") << "the end of the run may change";
			EXPECT_EQ(run.hours("TemperatureProfile.k6o"), SIX_HOURLY_TO_48);
			run.restore(stopped);
			continue;
		}
		++refused;
		EXPECT_NE(message.find("The project was changed since the run was started: " + c.m_section), std::string::npos)
			<< message;
		for (const auto & f : stopped)
			EXPECT_TRUE(readFile(f.first) == f.second) << f.first << " was changed";
		if (!c.m_filesTell)
			continue;
		// the record does not tell
		run.recordPresentProject();
		const std::map<std::string, std::string> before = run.files();
		const std::string second = run.refusal();
		EXPECT_NE(second, "") << "continued";
		if (c.m_restartDataTell) {
			EXPECT_NE(second.find("was computed from other inputs than the project's"), std::string::npos) << second;
		}
		else if (c.m_section == OUTPUTS) {
			EXPECT_NE(second.find(run.results()), std::string::npos) << "the file is named: " << second;
		}
		for (const auto & f : before)
			EXPECT_TRUE(readFile(f.first) == f.second) << f.first << " was changed";
		EXPECT_EQ(run.resultFileNames(), WallRun::names(before)) << "no result file was begun";
		run.restore(stopped);
	}
	EXPECT_GT(refused, 40u);
}


TEST(ContinuedRunChecks, TheLastRowIsJudgedWithoutWritingBeforeTheFilesAreCut) {
	// the check of a continued run judges the last line of a text file without its line break and
	// leaves the file as it is; only a time that is a number is named
	const std::string WHOLE = "0\t1\t\n3600\t2\t";
	const std::string PART = "0\t1\t\n3600\t";
	const struct {
		const char *	label;
		std::string		bytes;
		double			lastTime;
		std::string		lastRow;
		std::string		said;
		std::size_t		rowsLeft;
	} cases[] = {
		{ "whole row", WHOLE, 3600, "\t2\t", "", 2 },
		{ "part of a row", PART, 3600, "\t", "its last line (t = 3600 s) is not a whole row and was removed", 1 },
		{ "part of a row of no time", PART, -std::numeric_limits<double>::infinity(), "\t",
		  "its last line is not a whole row and was removed", 1 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.label);
		KorvinaTest::ScratchDir dir;
		const std::string path = dir.write("Temperature.k6o", c.bytes);
		TABLO::Tablo existing;
		existing.m_filename = ZEK::Path(path);
		existing.m_binary = false;
		existing.m_timePoints = { 0, c.lastTime };
		existing.m_rawTextRows = { "\t1\t", c.lastRow };
		EXPECT_EQ(KORVINA_MODEL::ModelImpl::closeLastRow(existing, false), c.said);
		EXPECT_EQ(existing.m_timePoints.size(), c.rowsLeft);
		EXPECT_EQ(readFile(path), c.bytes) << "the file is left as it is";
	}
}


TEST(ContinuedRunChecks, ARunContinuedFromAnEarlierCheckPointWritesEveryRowOnce) {
	// the graphical solver continues from a chosen check point before the last one: the rows after
	// it are written again, in every file, once
	KorvinaTest::ScratchDir dir;
	const std::string project = withDuration(fixture("output_restart/pipewall.k6p"), 30);
	WallRun run(dir, "run", project);
	run.run(false, 2);
	run.rewrite(withDuration(fixture("output_restart/pipewall.k6p"), 48));
	run.run(true, 2, 12*3600.0);
	for (const char * f : { "Pipe - PipeCollectorTr", "TemperatureProfile" })
		EXPECT_EQ(run.hours(std::string(f) + ".k6o"), SIX_HOURLY_TO_48) << f;
	EXPECT_EQ(run.hours("HeatFluxDailyIntegral.k6o"), (std::vector<double>{ 0, 24, 48 }));
}


TEST(ContinuedRunChecks, ARefusedRunBeginsNoFileAndAFileItsRestartDataExpectIsThere) {
	// nothing is written into the results folder before every check has passed (the geometry file
	// neither); a result file the run to be continued wrote that is missing now (removed, or its
	// output renamed) is refused, naming it: its rows up to the restart time would be lost. With a
	// record of the inputs as of the changed project, so that the result files have to tell.
	const std::string PROJECT = fixture("output_restart/pipewall.k6p");
	const std::string BINARY = replaced(PROJECT, "<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>",
		"<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>\n\t\t<ZEK:Flag name=\"BinaryFormat\">true</ZEK:Flag>");
	// (the output and its assignment)
	const std::string RENAMED = replaced(replaced(PROJECT, "<OutputFile name=\"TemperatureProfile\">",
		"<OutputFile name=\"TemperatureProfile2\">"), ">TemperatureProfile<", ">TemperatureProfile2<");
	ASSERT_FALSE(BINARY.empty());
	ASSERT_FALSE(RENAMED.empty());
	auto geometryFile = [](const WallRun & r) {
		for (const fs::directory_entry & e : fs::directory_iterator(r.results()))
			if (e.path().extension() == ".g6a" || e.path().extension() == ".g6b")
				return e.path().string();
		return std::string();
	};
	auto removeResult = [](const std::string & name) {
		return [name](const WallRun & r) { ASSERT_TRUE(fs::remove(r.results() + "/" + name)) << name; };
	};
	const struct {
		const char *							label;
		const std::string *						project;
		std::function<void(const WallRun &)>	change;
		/*! Empty: continued. */
		const char *							named;
	} cases[] = {
		{ "text form changed to binary", &BINARY, nullptr, "holds its results in the other form (text)" },
		// (the assignment names the output: the restart data tell)
		{ "output renamed", &RENAMED, nullptr, "was computed from other inputs than the project's" },
		{ "output file removed", &PROJECT, removeResult("HeatFluxDailyMax.k6o"), "HeatFluxDailyMax.k6o' is missing" },
		{ "pipe file removed", &PROJECT, removeResult("Pipe - PipeCollectorQdot.k6o"),
		  "Pipe - PipeCollectorQdot.k6o' is missing" },
		{ "geometry file removed, a file of another unit", &PROJECT, [&](const WallRun & r) {
			ASSERT_TRUE(fs::remove(geometryFile(r)));
			const std::string path = r.results() + "/Pipe - PipeCollectorTr.k6o";
			const std::string text = replaced(readFile(path), "VALUE_UNIT    = C", "VALUE_UNIT    = K");
			ASSERT_FALSE(text.empty());
			std::ofstream(path, std::ios::binary | std::ios::trunc) << text; },
		  "its VALUE_UNIT is 'K', the run writes 'C'" },
		{ "geometry file removed", &PROJECT, [&](const WallRun & r) { ASSERT_TRUE(fs::remove(geometryFile(r))); },
		  "" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.label);
		KorvinaTest::ScratchDir dir;
		WallRun run(dir, "run", withDuration(PROJECT, 30));
		runStoppedBehindItsLastCheckPoint(run);
		const std::string geometry = geometryFile(run);
		ASSERT_FALSE(geometry.empty());
		const std::string geometryBytes = readFile(geometry);
		run.rewrite(withDuration(*c.project, 48));
		run.recordPresentProject();
		if (c.change != nullptr) {
			ASSERT_NO_FATAL_FAILURE(c.change(run));
		}
		std::vector<std::string> entries;
		for (const fs::directory_entry & e : fs::directory_iterator(run.results()))
			entries.push_back(e.path().filename().string());
		std::sort(entries.begin(), entries.end());
		const std::map<std::string, std::string> before = run.files();
		const std::string message = run.refusal();
		if (*c.named == '\0') {
			// continued: the geometry file is written with the first rows
			EXPECT_EQ(message, "");
			EXPECT_EQ(readFile(geometry), geometryBytes);
			EXPECT_EQ(run.hours("TemperatureProfile.k6o"), SIX_HOURLY_TO_48);
			continue;
		}
		EXPECT_NE(message.find(c.named), std::string::npos) << message;
		for (const auto & f : before)
			EXPECT_TRUE(readFile(f.first) == f.second) << f.first << " was changed";
		std::vector<std::string> after;
		for (const fs::directory_entry & e : fs::directory_iterator(run.results()))
			after.push_back(e.path().filename().string());
		std::sort(after.begin(), after.end());
		EXPECT_EQ(after, entries) << "a file was begun in the results folder";
	}
}


namespace {

/*! The byte positions in the rows of a result file (as the reader finds them) of a value of each
	row at or before tHours: the last digit of the first value of a text row, the lowest byte of
	the first value of a binary row. Changing one keeps the times, the row count and the file's
	size: only the values differ. */
std::vector<std::size_t> valueBytesUpTo(const std::string & path, double tHours, std::size_t * end = nullptr) {
	TABLO::Tablo t;
	t.read(ZEK::Path(path));
	const std::string bytes = readFile(path);
	std::vector<std::size_t> positions;
	if (t.m_binary) {
		const std::size_t row = 8*(static_cast<std::size_t>(t.m_nValues) + 1);
		for (std::size_t i = 0; i < t.m_timePoints.size() && t.m_timePoints[i] <= tHours*3600; ++i)
			if (t.m_nValues > 0)
				positions.push_back(static_cast<std::size_t>(t.m_dataOffset) + i*row + 8);
		if (end != nullptr)
			*end = static_cast<std::size_t>(t.m_dataOffset) + row*static_cast<std::size_t>(std::count_if(
				t.m_timePoints.begin(), t.m_timePoints.end(), [&](double s) { return s <= tHours*3600; }));
		return positions;
	}
	std::size_t lineStart = static_cast<std::size_t>(t.m_dataOffset);
	std::size_t i = 0;
	while (lineStart < bytes.size() && i < t.m_timePoints.size()) {
		std::size_t lineEnd = bytes.find('\n', lineStart);
		if (lineEnd == std::string::npos)
			lineEnd = bytes.size();
		const std::string line = bytes.substr(lineStart, lineEnd - lineStart);
		if (line.find_first_not_of(" \t") != std::string::npos) {
			if (t.m_timePoints[i] > tHours*3600)
				break;
			// the last digit of the first value behind the time
			const std::size_t value = line.find_first_not_of(" \t", line.find_first_of(" \t"));
			const std::size_t valueEnd = line.find_first_of(" \t", value);
			const std::string number = line.substr(value, valueEnd - value);
			const std::size_t digit = number.find_last_of("0123456789");
			if (value != std::string::npos && digit != std::string::npos)
				positions.push_back(lineStart + value + digit);
			++i;
		}
		lineStart = lineEnd + 1;
	}
	if (end != nullptr)
		*end = std::min(lineStart, bytes.size());
	return positions;
}

const char * const PIPE_WALL_TEXT_FORM = "<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>";

std::string pipeWall(int hours, bool binary) {
	std::string project = withDuration(fixture("output_restart/pipewall.k6p"), hours);
	if (binary)
		project = replaced(project, PIPE_WALL_TEXT_FORM, std::string(PIPE_WALL_TEXT_FORM)
						   + "\n\t\t<ZEK:Flag name=\"BinaryFormat\">true</ZEK:Flag>");
	return project;
}

} // namespace


TEST(ContinuedRunChecks, ResultRowsChangedBeforeTheCheckPointAreRefusedLeavingEveryFile) {
	// every result file of a run stopped behind its check point at 18 h, in either form: one value
	// byte changed in any row the check point holds (same times, same size), or the file swapped
	// for the same file of a run of another variant of the project (same header and grid, other
	// values), refuses the continued run naming the file, with every file as it was
	for (const bool binary : { false, true }) {
		SCOPED_TRACE(binary ? "binary" : "text");
		KorvinaTest::ScratchDir dir;
		const std::string project = pipeWall(30, binary);
		ASSERT_FALSE(project.empty());
		WallRun run(dir, "run", project);
		runStoppedBehindItsLastCheckPoint(run);
		run.rewrite(pipeWall(48, binary));
		// the variant: another supply temperature of the pipes, run alike in a folder of its own
		const std::string variantProject = replaced(project, "<ZEK:Parameter name=\"ConstantValue\" unit=\"C\">30<",
													"<ZEK:Parameter name=\"ConstantValue\" unit=\"C\">31<");
		ASSERT_FALSE(variantProject.empty());
		WallRun variant(dir, "variant", variantProject);
		runStoppedBehindItsLastCheckPoint(variant);

		const std::map<std::string, std::string> before = run.files();
		const std::vector<std::string> names = WallRun::names(before);
		ASSERT_GE(names.size(), 7u);
		auto refusedNaming = [&](const std::string & name, const std::string & why) {
			SCOPED_TRACE(why);
			const std::map<std::string, std::string> damaged = run.files();
			const std::string message = run.refusal();
			EXPECT_NE(message.find("Output file '" + run.results() + "/" + name + "' was changed since the check point"),
					  std::string::npos) << message;
			for (const auto & f : damaged)
				EXPECT_TRUE(readFile(f.first) == f.second) << f.first << " was changed";
			EXPECT_EQ(run.resultFileNames(), names) << "no result file was begun";
			run.restore(before);
		};
		std::size_t changed = 0;
		std::size_t variants = 0;
		for (const std::string & name : names) {
			SCOPED_TRACE(name);
			const std::string path = run.results() + "/" + name;
			// (the pipe files are written one output behind: the check point at 18 h holds their rows
			// up to 12 h, a continued run writes theirs from there)
			std::size_t rowsEnd = 0;
			const std::vector<std::size_t> positions = valueBytesUpTo(path, 12, &rowsEnd);
			EXPECT_FALSE(positions.empty());
			for (const std::size_t pos : positions) {
				std::string bytes = before.at(path);
				// a digit stays a digit; a binary byte changes the value's last bits
				bytes[pos] = binary ? static_cast<char>(bytes[pos] ^ 0x01) : (bytes[pos] == '1' ? '2' : '1');
				std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
				refusedNaming(name, "byte " + std::to_string(pos));
				++changed;
			}
			const std::string variantFile = readFile(variant.results() + "/" + name);
			TABLO::Tablo header;
			header.read(ZEK::Path(path), true);
			const std::size_t rowsStart = static_cast<std::size_t>(header.m_dataOffset);
			if (variantFile.substr(rowsStart, rowsEnd - rowsStart) == before.at(path).substr(rowsStart, rowsEnd - rowsStart))
				continue;	// rows up to the check point the supply temperature does not change
			++variants;
			std::ofstream(path, std::ios::binary | std::ios::trunc) << variantFile;
			refusedNaming(name, "the variant's file");
		}
		EXPECT_GE(changed, names.size());
		EXPECT_GE(variants, 3u) << "the pipe files and the files near the pipe";
		// the run's own files continue
		EXPECT_EQ(run.refusal(), "");
		EXPECT_EQ(run.hours("Pipe - PipeCollectorTr" + std::string(binary ? ".k6b" : ".k6o")), SIX_HOURLY_TO_48);
	}
}


TEST(ContinuedRunChecks, ARunContinuedTwiceFromOneCheckPointKeepsTheRowsItCutBack) {
	// a continued run stopped before its own first check point leaves the restart file of the
	// first run: continued again from it, the files it cut back and wrote on are its own, kept
	// byte for byte up to the check point (header and rows), and every row is there once
	for (const bool binary : { false, true }) {
		SCOPED_TRACE(binary ? "binary" : "text");
		KorvinaTest::ScratchDir dir;
		WallRun run(dir, "run", pipeWall(30, binary));
		runStoppedBehindItsLastCheckPoint(run);
		const std::string checkPoint = readFile(run.restartFile());
		if (!binary)
			// a header of another day: written anew by the cut, it would show today's
			for (const std::string & name : run.resultFileNames()) {
				const std::string path = run.results() + "/" + name;
				std::string text = readFile(path);
				const std::size_t created = text.find("CREATED       = ");
				ASSERT_NE(created, std::string::npos) << name;
				const std::size_t end = text.find('\n', created);
				text.replace(created, end - created, "CREATED       = Sat Jan  1 12:00:00 2000");
				std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
			}
		const std::map<std::string, std::string> stopped = run.files();
		run.rewrite(pipeWall(48, binary));
		ASSERT_EQ(run.refusal(), "");
		const std::map<std::string, std::string> continued = run.files();
		for (const std::string & name : WallRun::names(stopped)) {
			const std::string path = run.results() + "/" + name;
			// the bytes up to the first row after the check point are those the stopped run wrote
			TABLO::Tablo cut;
			cut.read(ZEK::Path(path));
			const std::string & old = stopped.at(path);
			const std::string & now = continued.at(path);
			std::size_t same = 0;
			while (same < old.size() && same < now.size() && old[same] == now[same])
				++same;
			EXPECT_GE(same, static_cast<std::size_t>(cut.m_dataOffset)) << name << ": the header was written anew";
		}
		std::ofstream(run.restartFile(), std::ios::binary | std::ios::trunc) << checkPoint;
		ASSERT_EQ(run.refusal(), "");
		for (const std::string & f : { std::string("Pipe - PipeCollectorTr"), std::string("TemperatureProfile") })
			EXPECT_EQ(run.hours(f + (binary ? ".k6b" : ".k6o")), SIX_HOURLY_TO_48) << f;
		EXPECT_EQ(run.hours(std::string("HeatFluxDailyIntegral") + (binary ? ".k6b" : ".k6o")),
				  (std::vector<double>{ 0, 24, 48 }));
	}
}


namespace {

/*! Rewrites every block of a restart file in the layout of the solver before its check points
	held the digests of the result files' rows: the digests (the files' triples, their count and
	the tag) taken out, the block's count and checksum written anew. */
void writeInTheEarlierLayout(const std::string & restartFile) {
	const std::string bytes = readFile(restartFile);
	ASSERT_GT(bytes.size(), 12u);
	std::uint32_t count = 0;
	std::memcpy(&count, bytes.data() + 8, 4);
	const std::size_t blockLength = 12 + 8*static_cast<std::size_t>(count);
	std::string earlier;
	for (std::size_t block = 0; block + blockLength <= bytes.size(); block += blockLength) {
		std::string b = bytes.substr(block, blockLength);
		const std::size_t tag = b.find("KROWDG01");
		ASSERT_NE(tag, std::string::npos);
		std::uint64_t files = 0;
		std::memcpy(&files, b.data() + tag - 8, 8);
		const std::size_t digestBytes = 8*(3*files + 2);
		b.erase(tag + 8 - digestBytes, digestBytes);
		const std::uint32_t shorter = count - static_cast<std::uint32_t>(digestBytes/8);
		std::memcpy(&b[8], &shorter, 4);
		std::uint64_t hash = 14695981039346656037ull;
		for (std::size_t i = 0; i + 8 < b.size(); ++i) {
			hash ^= static_cast<unsigned char>(b[i]);
			hash *= 1099511628211ull;
		}
		std::memcpy(&b[b.size() - 8], &hash, 8);
		earlier += b;
	}
	std::ofstream(restartFile, std::ios::binary | std::ios::trunc) << earlier;
}

} // namespace


TEST(ContinuedRunChecks, RestartDataOfTheEarlierLayoutAreRefusedPlainlyLeavingEveryFile) {
	// a restart file written before the check points held the digests of the result files' rows,
	// continued from its last check point or from an earlier one: refused with the reason, not a
	// size mismatch, before any file is touched
	for (const double from : { -1.0, 6*3600.0 }) {
		SCOPED_TRACE(from < 0 ? "last check point" : "check point at 6 h");
		KorvinaTest::ScratchDir dir;
		WallRun run(dir, "run", pipeWall(30, false));
		runStoppedBehindItsLastCheckPoint(run);
		ASSERT_NO_FATAL_FAILURE(writeInTheEarlierLayout(run.restartFile()));
		run.rewrite(pipeWall(48, false));
		const std::map<std::string, std::string> before = run.files();
		std::string message;
		try {
			run.run(true, 1, from);
		}
		catch (const ZEK::Exception & ex) {
			for (const std::string & m : KorvinaTest::messages(ex))
				message += m + "\n";
		}
		EXPECT_NE(message.find("were written by an earlier version of the solver"), std::string::npos) << message;
		EXPECT_NE(message.find("without -r"), std::string::npos) << message;
		EXPECT_EQ(message.find("Size mismatch"), std::string::npos) << message;
		EXPECT_EQ(run.files(), before) << "every file as it was";
	}
}


TEST(ContinuedRunChecks, ARunContinuedFromAnEarlierCheckPointJudgesTheRowsUpToThatPoint) {
	// the graphical solver continues from the check point at 12 h of a run that went on to 30 h: a
	// row changed after 12 h is cut off and written anew, one changed before refuses the run
	// naming the file, with every file as it was
	struct Case { double hours; bool refused; };
	for (const Case c : { Case{ 18, false }, Case{ 6, true } }) {
		SCOPED_TRACE("row at " + std::to_string(c.hours) + " h changed");
		KorvinaTest::ScratchDir dir;
		const std::string project = withDuration(fixture("output_restart/pipewall.k6p"), 30);
		WallRun run(dir, "run", project);
		run.run(false, 2);
		run.rewrite(withDuration(fixture("output_restart/pipewall.k6p"), 48));
		const std::string path = run.results() + "/TemperatureProfile.k6o";
		const std::vector<std::size_t> positions = valueBytesUpTo(path, c.hours);
		ASSERT_FALSE(positions.empty());
		std::string bytes = readFile(path);
		bytes[positions.back()] = bytes[positions.back()] == '1' ? '2' : '1';
		std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
		const std::map<std::string, std::string> before = run.files();
		std::string message;
		try {
			run.run(true, 2, 12*3600.0);
		}
		catch (const ZEK::Exception & ex) {
			for (const std::string & m : KorvinaTest::messages(ex))
				message += m + "\n";
		}
		if (c.refused) {
			EXPECT_NE(message.find("Output file '" + path + "' was changed since the check point"), std::string::npos)
					<< message;
			EXPECT_EQ(run.files(), before) << "every file as it was";
		}
		else {
			EXPECT_EQ(message, "");
			EXPECT_EQ(run.hours("TemperatureProfile.k6o"), SIX_HOURLY_TO_48);
			EXPECT_EQ(readFile(path).find(bytes.substr(positions.back() - 20, 40)), std::string::npos)
					<< "the changed row is written anew";
		}
	}
}


namespace {

/*! The time (s) of the last block of a restart file. */
double lastCheckPoint(const std::string & restartFile) {
	const std::string bytes = readFile(restartFile);
	std::uint32_t count = 0;
	std::memcpy(&count, bytes.data() + 8, 4);
	const std::size_t blockLength = 12 + 8*static_cast<std::size_t>(count);
	double t = 0;
	std::memcpy(&t, bytes.data() + (bytes.size()/blockLength - 1)*blockLength, 8);
	return t;
}

} // namespace


TEST(ContinuedRunChecks, ARunStoppedAtEveryStepBeforeItsFirstRowsContinuesWhole) {
	// a continued run stopped after each of its steps before its first rows (the files still hold
	// the stopped run's rows after the check point) writes a check point at every stop; each later
	// run continues its own files, also when the rows after the check point were edited or cut off
	enum class After { AsWritten, Edited, CutOff };
	for (const After after : { After::AsWritten, After::Edited, After::CutOff }) {
		SCOPED_TRACE(after == After::AsWritten ? "rows after the check point as written"
					 : after == After::Edited ? "a row after the check point edited" : "rows after it cut off");
		KorvinaTest::ScratchDir dir;
		WallRun run(dir, "run", pipeWall(30, false));
		runStoppedBehindItsLastCheckPoint(run);
		run.rewrite(pipeWall(48, false));
		const std::string path = run.results() + "/TemperatureProfile.k6o";
		const std::atomic<bool> stop(true);
		int stops = 0;
		for (;;) {
			// one step further than the stop before
			run.run(true, 1, -1, &stop);
			++stops;
			const double tCheck = lastCheckPoint(run.restartFile());
			if (tCheck >= 24*3600.0 || stops > 300)
				break;
			SCOPED_TRACE("stopped at t = " + std::to_string(tCheck/3600) + " h");
			// it wrote no row: the rows of the first run up to 30 h are still there
			ASSERT_EQ(run.hours("TemperatureProfile.k6o").back(), 30);
			// (every stop writes its check point alike: a few of them are continued to the end)
			if (stops > 2 && stops % 8 != 0)
				continue;
			const std::map<std::string, std::string> stopped = run.files();
			std::string bytes = stopped.at(path);
			if (after == After::Edited) {
				// the last digit of the row at 30 h
				const std::size_t row = bytes.rfind("\n30 ");
				ASSERT_NE(row, std::string::npos);
				const std::size_t digit = bytes.find_last_of("0123456789", bytes.size() - 2);
				ASSERT_GT(digit, row);
				bytes[digit] = bytes[digit] == '1' ? '2' : '1';
				std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
			}
			else if (after == After::CutOff) {
				std::size_t end = 0;
				valueBytesUpTo(path, 18, &end);
				fs::resize_file(path, end);
			}
			ASSERT_EQ(run.refusal(), "");
			EXPECT_EQ(run.hours("TemperatureProfile.k6o"), SIX_HOURLY_TO_48);
			EXPECT_EQ(run.hours("Pipe - PipeCollectorTr.k6o"), SIX_HOURLY_TO_48);
			// back to the stopped run for the next stop
			run.restore(stopped);
		}
		EXPECT_GE(stops, 3) << "steps between the check point and the first rows";
	}
}


TEST(ContinuedRunChecks, AFileEndingWithinARowIsRefusedBeforeTheCheckPointAndCutBehindIt) {
	// a result file cut within a row: before the check point it is shorter than the rows the
	// stopped run wrote (refused as such, nothing removed, every file as it was); after it, the part
	// of a row goes with the rows written again
	// (a row cut in its padding after the last value reads as a whole row without its line break)
	struct Case { double cutHours; bool inItsPadding; bool refused; const char * said; };
	for (const Case c : { Case{ 6, false, true, "it ends within a row" }, Case{ 6, true, true, "its rows end at t = 21600 s" },
						  Case{ 30, false, false, "" } }) {
		SCOPED_TRACE("cut within the row at " + std::to_string(c.cutHours) + " h" + (c.inItsPadding ? ", its padding" : ""));
		KorvinaTest::ScratchDir dir;
		WallRun run(dir, "run", pipeWall(30, false));
		runStoppedBehindItsLastCheckPoint(run);
		run.rewrite(pipeWall(48, false));
		const std::string path = run.results() + "/TemperatureProfile.k6o";
		std::size_t end = 0;
		valueBytesUpTo(path, c.cutHours, &end);
		ASSERT_GT(end, 5u);
		const std::string bytes = readFile(path);
		const std::size_t lineStart = bytes.rfind('\n', end - 2) + 1;
		fs::resize_file(path, c.inItsPadding ? end - 5 : lineStart + (end - lineStart)/2);
		const std::map<std::string, std::string> before = run.files();
		const std::string message = run.refusal();
		if (c.refused) {
			EXPECT_NE(message.find("Output file '" + path + "' is shorter than the rows the stopped run wrote up to the "
								   "check point"), std::string::npos) << message;
			EXPECT_NE(message.find(c.said), std::string::npos) << message;
			EXPECT_NE(message.find("Nothing was removed"), std::string::npos) << message;
			EXPECT_EQ(message.find("output grid"), std::string::npos) << message;
			EXPECT_EQ(run.m_messages.count(ZEK::MessageType::Warning, "was removed"), 0);
			EXPECT_EQ(run.files(), before) << "every file as it was";
		}
		else {
			EXPECT_EQ(message, "");
			EXPECT_EQ(run.hours("TemperatureProfile.k6o"), SIX_HOURLY_TO_48);
			EXPECT_EQ(readFile(path).back(), '\n');
		}
	}
}
