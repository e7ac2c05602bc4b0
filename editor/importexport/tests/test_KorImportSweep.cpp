// Sweeps over every import reader (version 5, TREVO, Calidor): every numeric field the file of a
// reader holds, found in the file itself, takes every text of one table of number texts; every
// file is cut at every line end (before and after it) and in the middle of every line. Each row
// ends either in a message that names the field (or the cut), or in a project that holds the
// layers of the file and that the solver runs.
//
// CI runs a sample of the rows through the solver, by a fixed seed (KORVINA_IMPORT_SWEEP_SEED chooses another
// seed, it is printed); KORVINA_IMPORT_SWEEP=all runs every version-5 row through the solver and
// one TREVO or Calidor row in 25 through the wizard and the solver.
#include "test_KorProjectImportFixture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <KorvinaTest/SolverRun.h>
#include <PORA/Material.h>
#include <ZEK/QuantityManager.h>

#include "EditorTestPaths.h"
#include "KorCalidorConstructionSelectionDialog.h"
#include "KorCalidorProjectReader_v3_4_3_5.h"
#include "KorImportLayerThickness.h"
#include "KorMaterialDBEntry.h"
#include "KorMaterialIdMapper.h"
#include "KorTrevoProjectImporter_v2_3_2_4.h"
#include "KorWizardSeed.h"
#include "test_KorImportWizardRoad.h"

namespace {

/*! The number texts every numeric field takes: point and comma, exponents, nan and infinity,
	empty, text, negative, absurd. */
const char * const NUMBER_TEXTS[] = { "0.5", "0,5", "2.5e-1", "25E-3", "nan", "inf", "-inf", "", "text", "-2",
	"1e300", "1e-300", "1,5,0", "0", "1e12" };

std::string fileText(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

/*! True when the text is a plain number ("5", "-0.5", "1e-9"). */
bool isNumber(const std::string & text) {
	static const QRegularExpression NUMBER("^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?$");
	return NUMBER.match(QString::fromStdString(text)).hasMatch();
}

std::string lower(std::string text) {
	for (char & c : text)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return text;
}

/*! One place of a file that holds a number: the bytes [m_begin, m_end) and the field's name. */
struct NumberField {
	std::string	m_name;
	std::size_t	m_begin;
	std::size_t	m_end;
};

/*! The numeric fields of a version-5 file: the first number after "KEYWORD =" of every line. */
std::vector<NumberField> keywordFields(const std::string & text) {
	std::vector<NumberField> fields;
	std::size_t lineStart = 0;
	while (lineStart < text.size()) {
		std::size_t lineEnd = text.find('\n', lineStart);
		if (lineEnd == std::string::npos)
			lineEnd = text.size();
		const std::string line = text.substr(lineStart, lineEnd - lineStart);
		const std::size_t eq = line.find('=');
		if (eq != std::string::npos && line.find_first_of(";#") > eq) {
			std::string key = line.substr(0, eq);
			key.erase(0, key.find_first_not_of(" \t"));
			key.erase(key.find_last_not_of(" \t") + 1);
			std::size_t begin = line.find_first_not_of(" \t", eq + 1);
			if (begin != std::string::npos) {
				std::size_t end = line.find_first_of(" \t\r", begin);
				if (end == std::string::npos)
					end = line.size();
				if (isNumber(line.substr(begin, end - begin)) && key != "FILE_VERSION")
					fields.push_back(NumberField{ key, lineStart + begin, lineStart + end });
			}
		}
		lineStart = lineEnd + 1;
	}
	return fields;
}

/*! The numeric fields of an XML file: attributes name="number" and elements <name>number</name>
	(the file is ASCII, so that character and byte positions agree). */
std::vector<NumberField> xmlFields(const std::string & text) {
	std::vector<NumberField> fields;
	const QString q = QString::fromStdString(text);
	static const QRegularExpression ATTRIBUTE("([A-Za-z_0-9]+)=\"([^\"]*)\"");
	for (auto it = ATTRIBUTE.globalMatch(q); it.hasNext();) {
		const QRegularExpressionMatch m = it.next();
		if (isNumber(m.captured(2).toStdString()) && m.captured(1) != "version")
			fields.push_back(NumberField{ m.captured(1).toStdString(), static_cast<std::size_t>(m.capturedStart(2)),
				static_cast<std::size_t>(m.capturedEnd(2)) });
	}
	static const QRegularExpression ELEMENT("<([A-Za-z_0-9]+)>([^<]*)</");
	for (auto it = ELEMENT.globalMatch(q); it.hasNext();) {
		const QRegularExpressionMatch m = it.next();
		if (isNumber(m.captured(2).toStdString()))
			fields.push_back(NumberField{ m.captured(1).toStdString(), static_cast<std::size_t>(m.capturedStart(2)),
				static_cast<std::size_t>(m.capturedEnd(2)) });
	}
	return fields;
}

/*! The places a file is cut at: before and after every line end, and in the middle of every line. */
std::vector<std::size_t> cutPoints(const std::string & text) {
	std::vector<std::size_t> cuts;
	std::size_t lineStart = 0;
	for (std::size_t i = 0; i < text.size(); ++i) {
		if (text[i] != '\n')
			continue;
		if (i > lineStart)
			cuts.push_back(lineStart + (i - lineStart) / 2);
		cuts.push_back(i);
		if (i + 1 < text.size())
			cuts.push_back(i + 1);
		lineStart = i + 1;
	}
	return cuts;
}

/*! The material layers of a saved 1D wall, left to right: material and thickness. */
std::vector<std::pair<std::string, double> > projectLayers(const KORVINA::Project & project) {
	std::vector<std::pair<std::string, double> > layers;
	for (const SavedLayer & l : savedLayers(project))
		layers.emplace_back(l.m_material, l.m_thickness);
	return layers;
}

/*! The material layers a version-5 text describes: the X_STEPS widths (mm) added up over the
	columns of each MATERIAL selection. */
std::vector<std::pair<std::string, double> > fileLayers(const std::string & text) {
	std::vector<double> widths;
	std::vector<std::pair<std::string, std::pair<int, int> > > selections;
	std::istringstream in(text);
	std::string line, name, range;
	while (std::getline(in, line)) {
		const std::size_t eq = line.find('=');
		if (eq == std::string::npos)
			continue;
		std::string key = line.substr(0, eq);
		key.erase(0, key.find_first_not_of(" \t"));
		key.erase(key.find_last_not_of(" \t") + 1);
		const std::string value = line.substr(eq + 1);
		if (key == "X_STEPS") {
			std::istringstream v(value);
			std::string token;
			while (v >> token && isNumber(token))
				widths.push_back(std::stod(token) / 1000);
		}
		else if (key == "NAME")
			name = value.find_first_not_of(" \t") == std::string::npos ? std::string()
				: value.substr(value.find_first_not_of(" \t"));
		else if (key == "RANGE")
			range = value;
		else if (key == "TYPE" && value.find("MATERIAL") != std::string::npos) {
			std::istringstream r(range);
			int l = 0, b = 0, rr = 0, t = 0;
			r >> l >> b >> rr >> t;
			selections.push_back({ name, { l, rr } });
		}
	}
	std::sort(selections.begin(), selections.end(), [](const auto & a, const auto & b) {
		return a.second.first < b.second.first; });
	std::vector<std::pair<std::string, double> > layers;
	for (const auto & s : selections) {
		double d = 0;
		for (int i = s.second.first; i <= s.second.second && i < static_cast<int>(widths.size()); ++i)
			d += widths[static_cast<std::size_t>(i)];
		// the display name of a multi-language name
		std::string display = s.first;
		const std::size_t en = display.find("en:");
		if (en != std::string::npos)
			display = display.substr(en + 3, display.find('|', en) - en - 3);
		layers.emplace_back(display, d);
	}
	return layers;
}

/*! The red lines of an import log, as plain text. */
std::vector<std::string> redLines(const QString & log) {
	std::vector<std::string> lines;
	const QString open = "<span style=\"color:#D00000\">";
	for (int at = log.indexOf(open); at >= 0; at = log.indexOf(open, at + 1)) {
		const int start = at + open.size();
		lines.push_back(log.mid(start, log.indexOf("</span>", start) - start).toStdString());
	}
	return lines;
}

/*! A short run of the solver (the whole simulated time of the project): empty when it ends with
	0, else why not. */
std::string solverRunFailure(const QString & projectFile) {
#ifdef KORVINA_SOLVER_APP
	QTemporaryDir out;
	const KorvinaTest::SolverRun run = KorvinaTest::runSolver(KORVINA_SOLVER_APP,
		{ "--output-dir=" + out.path(), projectFile }, projectFile, 120000);
	if (run.m_exitCode == 0)
		return std::string();
	return "exit code " + std::to_string(run.m_exitCode) + ":\n" + run.m_output.substr(run.m_output.size() > 3000
		? run.m_output.size() - 3000 : 0);
#else
	(void)projectFile;
	return std::string();
#endif
}

/*! Which rows run through the solver: all (KORVINA_IMPORT_SWEEP=all) or a seeded sample. */
class SolverSample {
public:
	SolverSample(std::size_t rows, std::size_t sample) {
		const char * all = std::getenv("KORVINA_IMPORT_SWEEP");
		m_all = all != nullptr && std::string(all) == "all";
		const char * seedText = std::getenv("KORVINA_IMPORT_SWEEP_SEED");
		const unsigned int seed = seedText != nullptr ? static_cast<unsigned int>(std::strtoul(seedText, nullptr, 10))
			: 86u;
		std::cout << "[ sweep    ] seed " << seed << (m_all ? ", every row through the solver" : "") << std::endl;
		std::mt19937 random(seed);
		m_random.seed(seed + 1);
		std::vector<std::size_t> order(rows);
		for (std::size_t i = 0; i < rows; ++i)
			order[i] = i;
		std::shuffle(order.begin(), order.end(), random);
		m_chosen.assign(rows, m_all);
		for (std::size_t i = 0; i < std::min(sample, rows); ++i)
			m_chosen[order[i]] = true;
	}
	bool operator()(std::size_t row) const { return row < m_chosen.size() && m_chosen[row]; }
	/*! True for one call in 25, by the seed, also with every row chosen. */
	bool wizardCoin() { return std::uniform_int_distribution<int>(0, 24)(m_random) == 0; }
	/*! True for one call in n, by the seed; always with every row chosen. */
	bool coin(int n = 10) { return m_all || std::uniform_int_distribution<int>(0, n - 1)(m_random) == 0; }
	bool all() const { return m_all; }
private:
	bool				m_all = false;
	std::vector<bool>	m_chosen;
	std::mt19937		m_random;
};

} // namespace


/*! Version 5: every numeric field of the wall x every number text, and every cut point. */
TEST_F(KorProjectImportTest, SweepVersion5FieldsAndCutsEndInANamedRedLineOrARunningProject) {
	m_settings->m_directories[KorSettings::MaterialDatabase] = KORVINA_SOURCE_DIR "/examples/Wall1D/materials";
	std::string base = fileText(KORVINA_EDITOR_TEST_DATA_DIR "/k5/Wall1D.kpj");
	// a short simulated time, so that every run is short
	const std::size_t duration = base.find("DURATION          = 10 d");
	ASSERT_NE(duration, std::string::npos);
	base.replace(duration, 25, "DURATION          = 2 d");

	struct Row {
		std::string	m_what;
		std::string	m_text;
		/*! The field's name, for edited fields; empty for cut files. */
		std::string	m_field;
		bool		m_cut;
	};
	std::vector<Row> rows;
	for (const NumberField & f : keywordFields(base))
		for (const char * number : NUMBER_TEXTS) {
			std::string text = base;
			text.replace(f.m_begin, f.m_end - f.m_begin, number);
			rows.push_back(Row{ f.m_name + " '" + number + "' at " + std::to_string(f.m_begin), text, f.m_name, false });
		}
	const std::size_t fieldRows = rows.size();
	for (std::size_t cut : cutPoints(base))
		rows.push_back(Row{ "cut at byte " + std::to_string(cut), base.substr(0, cut), std::string(), true });
	ASSERT_GT(fieldRows, 200u);
	ASSERT_GT(rows.size() - fieldRows, 300u);

	// the whole file: the project every cut that loses nothing must give
	m_target = path("full/p.k6p");
	QDir().mkpath(path("full"));
	m_execResult = 1;
	ASSERT_EQ(convertBytes(base, "full.kpj"), 1);
	const std::vector<std::pair<std::string, double> > fullLayers = projectLayers(readBack());
	ASSERT_EQ(fullLayers.size(), 2u);

	SolverSample sample(rows.size(), 12);
	std::size_t solverRuns = 0, refused = 0;
	for (std::size_t i = 0; i < rows.size(); ++i) {
		const Row & row = rows[i];
		SCOPED_TRACE(row.m_what);
		const bool throughSolver = sample(i);
		// the solver's initialisation as the import runs it, for the rows of the sample
		if (throughSolver)
			useSolver();
		else
			KorImportSolverCheck::setProgram(QStandardPaths::findExecutable("true"));
		const std::string dir = "r" + std::to_string(i);
		QDir().mkpath(path(dir));
		m_target = path(dir + "/p.k6p");
		m_execCount = 0;
		convertBytes(row.m_text, dir + ".kpj");
		ASSERT_EQ(m_execCount, 1) << log().toStdString();
		const std::vector<std::string> red = redLines(log());
		if (!red.empty()) {
			++refused;
			// a red line that names the field, or says where the file ends
			bool named = false;
			// a grid field may also be named by what it changed: ranges beyond the new grid, a
			// rotation-symmetric grid (one plane of width 0) with an interface on its axis
			const bool gridField = row.m_field.size() == 7 && row.m_field.compare(1, 6, "_STEPS") == 0;
			for (const std::string & line : red)
				named = named || (row.m_cut ? line.find("The file ends inside") != std::string::npos
					: lower(line).find(lower(row.m_field)) != std::string::npos
						|| (gridField && (line.find("lies outside the grid") != std::string::npos
							|| line.find("rotation symmetric geometry") != std::string::npos)));
			// a file cut right after the header of the assignments: nothing assigned, every
			// definition named as unused, and the solver's refusal takes Open away
			named = named || (row.m_cut && !m_openEnabled && log().contains("is not used by any assignment."));
			EXPECT_TRUE(named) << log().toStdString();
			if (m_openEnabled && throughSolver) {
				EXPECT_EQ(KorvinaTest::testInitFailure(KORVINA_SOLVER_APP, m_target), "") << log().toStdString();
			}
			continue;
		}
		// no red line: a project that opens, holds the file's layers and runs
		EXPECT_TRUE(m_openEnabled) << log().toStdString();
		const KORVINA::Project p = readBack();
		const std::vector<std::pair<std::string, double> > layers = projectLayers(p);
		if (!row.m_cut) {
			const std::vector<std::pair<std::string, double> > expected = fileLayers(row.m_text);
			ASSERT_EQ(layers.size(), expected.size()) << log().toStdString();
			for (std::size_t l = 0; l < layers.size(); ++l) {
				EXPECT_EQ(layers[l].first, expected[l].first) << "layer " << l + 1;
				EXPECT_NEAR(layers[l].second, expected[l].second, 1e-12) << "layer " << l + 1;
			}
		}
		else {
			// a cut between two assignments: every layer of the file, or an orange line for its
			// material, which no assignment uses now
			std::size_t found = 0;
			for (const auto & full : fullLayers) {
				const auto at = std::find_if(layers.begin(), layers.end(), [&full](const auto & l) {
					return l.first == full.first; });
				if (at == layers.end()) {
					EXPECT_NE(log().indexOf(warning("The definition of material '" + QString::fromStdString(full.first)
						+ "' is not used by any assignment.")), -1) << log().toStdString();
					continue;
				}
				++found;
				EXPECT_NEAR(at->second, full.second, 1e-12) << full.first;
			}
			EXPECT_EQ(found, layers.size());
			if (p.m_assignments.m_assignments.size() < 6) {
				EXPECT_NE(log().indexOf("is not used by any assignment."), -1) << log().toStdString();
			}
		}
		// the solver's initialisation ran in the import for the rows of the sample; a short run
		// follows for them and for a seeded share of the other rows that passed
		if (throughSolver || sample.coin(20)) {
			++solverRuns;
			if (!throughSolver) {
				EXPECT_EQ(KorvinaTest::testInitFailure(KORVINA_SOLVER_APP, m_target), "") << log().toStdString();
			}
			EXPECT_EQ(solverRunFailure(m_target), "") << log().toStdString();
		}
	}
	std::cout << "[ sweep    ] " << rows.size() << " rows (" << fieldRows << " number texts, " << rows.size() - fieldRows
		<< " cuts), " << refused << " with a red line, " << solverRuns << " solver runs" << std::endl;
}


/*! TREVO and Calidor: every numeric field x every number text, and every cut point. */
TEST_F(KorProjectImportTest, SweepTrevoAndCalidorFieldsAndCutsAreRefusedNamedOrGiveTheFileLayers) {
	const QString database = KORVINA_SOURCE_DIR "/examples/WallHM/materials";
	m_settings->m_directories[KorSettings::MaterialDatabase] = database;
	m_settings->m_directories[KorSettings::UserMaterialDatabase] = path("userdb");
	QDir().mkpath(path("userdb"));
	for (const QString & file : QDir(database).entryList({ "*.m6" }, QDir::Files, QDir::Name)) {
		PORA::Material material;
		material.read(ZEK::Path((database + "/" + file).toStdString()));
		m_settings->m_dbMaterials.push_back(KorMaterialDBEntry(material));
	}
	// the fixtures with every number the readers take
	std::string trevo = fileText(KORVINA_EDITOR_TEST_DATA_DIR "/imp/layers.tvp");
	std::string calidor = fileText(KORVINA_EDITOR_TEST_DATA_DIR "/imp/layers.rmxml");
	auto replaceOnce = [](std::string & text, const std::string & from, const std::string & to) {
		const std::size_t at = text.find(from);
		ASSERT_NE(at, std::string::npos) << from;
		text.replace(at, from.size(), to);
	};
	replaceOnce(trevo, "name=\"Brick\"", "name=\"Brick\" rho=\"1800\" lambda=\"0.6\" mu=\"10\" w_80=\"5\" w_sat=\"250\" m_Aw=\"0.3\"");
	replaceOnce(calidor, "<AW>10</AW>", "<AW>10</AW>\n\t\t\t\t\t<AF>2</AF>\n\t\t\t\t\t<orientation>180</orientation>");
	replaceOnce(calidor, "name=\"en:Brick\"", "name=\"en:Brick\" lambda=\"0.6\" rho=\"1800\" mu=\"10\" w80=\"5\" wsat=\"250\"");

	struct Row {
		std::string	m_what;
		bool		m_calidor;
		std::string	m_text;
		std::string	m_field;
		std::string	m_number;
		bool		m_cut;
		/*! For a thickness: the layer's index. */
		int			m_layer;
	};
	std::vector<Row> rows;
	for (const bool isCalidor : { false, true }) {
		const std::string & base = isCalidor ? calidor : trevo;
		int layer = 0;
		for (const NumberField & f : xmlFields(base)) {
			const int thisLayer = f.m_name == "d" ? layer++ : -1;
			for (const char * number : NUMBER_TEXTS) {
				std::string text = base;
				text.replace(f.m_begin, f.m_end - f.m_begin, number);
				rows.push_back(Row{ std::string(isCalidor ? "Calidor " : "TREVO ") + f.m_name + " '" + number + "'",
					isCalidor, text, f.m_name, number, false, thisLayer });
			}
		}
		for (std::size_t cut : cutPoints(base))
			rows.push_back(Row{ std::string(isCalidor ? "Calidor" : "TREVO") + " cut at byte " + std::to_string(cut),
				isCalidor, base.substr(0, cut), std::string(), std::string(), true, -1 });
	}
	ASSERT_GT(rows.size(), 300u);

	// the quantities of the wizard's outputs (with the two summation fluxes the main window adds)
	ZEK::QuantityManager & quantities = m_settings->m_quantityManager;
	quantities.read(ZEK::QuantityManager::builtInQuantityList());
	quantities.addQuantity(ZEK::Quantity(ZEK::Quantity::FLUX, "TotalFluxHeat", "heat", ZEK::Unit("W/m2"), ZEK::Color()));
	quantities.addQuantity(ZEK::Quantity(ZEK::Quantity::FLUX, "TotalFluxMoisture", "moisture", ZEK::Unit("kg/m2s"),
		ZEK::Color()));
	SolverSample sample(rows.size(), 0);
	std::size_t refusedRows = 0, namedRows = 0, solverRuns = 0;
	for (std::size_t i = 0; i < rows.size(); ++i) {
		const Row & row = rows[i];
		SCOPED_TRACE(row.m_what);
		const QString file = QString::fromStdString(m_dir.write("s" + std::to_string(i) + (row.m_calidor ? ".rmxml" : ".tvp"),
			row.m_text));
		QVector<KorImportMessage> messages;
		QString error;
		KorWizardSeed seed;
		bool imported = false;
		if (!row.m_calidor)
			imported = KorTrevoProjectImporter_v2_3_2_4().importProject(file, seed, messages, error);
		else {
			KorCalidorProject project;
			KorMaterialIdMapper mapper;
			imported = KorCalidorProjectReader_v3_4_3_5().readProject(file, project, messages, error)
				&& KorCalidorConstructionSelectionDialog::createWizardSeed(mapper, project, 0, seed, messages, error);
		}
		QString allMessages = error;
		for (const KorImportMessage & m : messages)
			allMessages += "\n" + m.m_text;
		if (!imported) {
			++refusedRows;
			EXPECT_FALSE(error.isEmpty());
			continue;
		}
		// the number as the thickness rule reads it (decimal comma too): taken; else named
		double value = 0;
		const bool readable = !row.m_cut && KorImportLayerThickness::readNumber(QString::fromStdString(row.m_number), value);
		if (!row.m_cut && !readable) {
			const bool named = allMessages.contains(QString::fromStdString(row.m_field))
				|| (row.m_field == "materialId" && allMessages.contains("material id"));
			EXPECT_TRUE(named) << allMessages.toStdString();
			namedRows += named ? 1 : 0;
		}
		// the layers of the file
		std::vector<double> thicknesses = { 0.24, 0.1 };
		if (row.m_layer >= 0)
			thicknesses[static_cast<std::size_t>(row.m_layer)] = value;
		ASSERT_EQ(seed.m_layers.size(), 2u) << allMessages.toStdString();
		for (std::size_t l = 0; l < 2; ++l)
			EXPECT_NEAR(seed.m_layers[l].m_thickness, thicknesses[l], 1e-12) << "layer " << l + 1;
		// the inclination decides wall or roof: as read, else the default wall
		if (row.m_calidor && row.m_field == "inclination") {
			const double inclination = readable && value >= -360 && value <= 360 ? value : 90;
			EXPECT_EQ(seed.m_geometryType, KorCalidorConstructionSelectionDialog::geometryTypeForInclination(inclination))
				<< allMessages.toStdString();
		}
		else if (row.m_calidor) {
			EXPECT_EQ(seed.m_geometryType, static_cast<unsigned int>(WGT_1DVertical));
		}
		// a seeded share of the rows through the wizard, saved, and a short run of the solver on
		// the saved project: one row in 25 by hand, two rows in CI (each takes seconds)
		if ((sample.all() || solverRuns < 2) && sample.wizardCoin()) {
			++solverRuns;
			const QString target = path("w" + std::to_string(i) + "/wall.k6p");
			QDir().mkpath(path("w" + std::to_string(i)));
			ASSERT_EQ(saveThroughWizard(seed, target), "");
			EXPECT_EQ(KorvinaTest::testInitFailure(KORVINA_SOLVER_APP, target), "");
			EXPECT_EQ(solverRunFailure(target), "");
		}
	}
	std::cout << "[ sweep    ] " << rows.size() << " rows, " << refusedRows << " refused, " << namedRows
		<< " named in the messages, " << solverRuns << " through the wizard and the solver" << std::endl;
}
