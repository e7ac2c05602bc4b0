#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

#include "EditorTestPaths.h"

/*! The texts a user reads (the strings of the programs' sources and forms, and the help pages the
	programs print) are checked against misspellings and placeholders that once stood in them, so
	that they cannot come back. Keywords of the file formats are written in capitals and are not
	texts in this sense; they stay as they are. */

namespace {

/*! A misspelling: the pattern (case-insensitive) and what it should read. */
struct Misspelling {
	const char * pattern;
	const char * correct;
};

const std::vector<Misspelling> & misspellings() {
	static const std::vector<Misspelling> list = {
		{ "\\bmosture\\b", "moisture" },
		{ "accumumation", "accumulation" },
		{ "\\bcontantly\\b", "constantly" },
		{ "\\boccure\\b", "occur" },
		{ "\\bsuch a area\\b", "such an area" },
		{ "\\bfullfill", "fulfil" },
		{ "\\bcriterium\\b", "criterion" },
		{ "\\bwil\\b", "will" },
		{ "required\\.\\.", "required." },
		{ "\\brsik\\b", "risk" },
		{ "\\bsimulation do you want\\b", "simulation you want" },
		{ "\\bcange\\b", "change" },
		{ "\\boutputs\\.These\\b", "outputs. These" },
		{ "\\bdeprica", "depreca" },
		{ "\\bboundarys\\b", "boundaries" },
		{ "\\bommit", "omit" },
		{ "\\bdo disc\\b", "discretise" },
		{ "\\bnot doesn't\\b", "doesn't" },
		{ "\\bseite\\b", "page (not English)" },
		{ "\\bassessment show\\b", "assessment shows" },
		{ "\\baccording the\\b", "according to the" },
		{ "\\boccured\\b", "occurred" },
		{ "\\brecieve", "receive" },
		{ "\\bseperat", "separat" },
		{ "\\buntill\\b", "until" },
		{ "\\bsucess", "success" },
		{ "\\bexistant\\b", "existent" },
		{ "\\bwich\\b", "which" },
		{ "\\bteh\\b", "the" },
		{ "\\bdoes not exists\\b", "does not exist" },
		{ "\\bunkown\\b", "unknown" },
		{ "tigth", "tight" },
		{ "\\batight\\b", "tight" },
		{ "\\binformations\\b", "information" },
		{ "rentention", "retention" },
		{ "\\baquisition id:", "acquisition ID:" },
		{ "successfully export as", "successfully exported as" },
		{ "\\bradative\\b", "radiative" },
		{ "\\bdependet\\b", "dependent" },
		{ "\\bffow\\b", "flow" },
		{ "\\botdoor\\b", "outdoor" },
		{ "\\buserd\\b", "user" },
		{ "\\binterace\\b", "interface" },
		{ "\\bbeconsidered\\b", "be considered" },
		{ "\\bthere is not such\\b", "there is no such" },
		{ "\\bklimaeditor\\b", "climate editor" },
		{ "\\ban valid\\b", "a valid" },
		{ "\\band and\\b", "and" },
		{ "\\bacess\\b", "access" },
		{ "\\bfactos\\b", "factors" },
		{ "\\bused for over all\\b", "used for all" },
		{ "\\bwhile move\\b", "while moving" },
		{ "\\benergie\\b", "energy" },
	};
	return list;
}

/*! The places the programs' user texts are written in. */
const QStringList & sourceFolders() {
	static const QStringList folders = { "editor", "panelo", "charts", "sketch2d", "climategui", "remotesolver",
		"solverui", "solver", "discretiser", "fmi", "base/src", "project/src", "project/editside/src", "model/src",
		"material/src", "climate/src", "resultfiles/src", "solverframework/src", "chemistry" };
	return folders;
}

/*! The string literals of a C++ source, or the texts of a Qt form. */
QStringList textsOf(const QString & path) {
	QFile file(path);
	if (!file.open(QIODevice::ReadOnly))
		return QStringList();
	const QString content = QString::fromUtf8(file.readAll());
	static const QRegularExpression literal("\"((?:[^\"\\\\\\n]|\\\\.)*)\"");
	static const QRegularExpression uiText("<string[^>]*>([^<]*)</string>");
	const QRegularExpression & re = path.endsWith(".ui") ? uiText : literal;
	QStringList texts;
	for (auto it = re.globalMatch(content); it.hasNext();)
		texts << it.next().captured(1);
	return texts;
}

/*! The patterns of misspellings(), compiled once. */
const std::vector<QRegularExpression> & misspellingPatterns() {
	static const std::vector<QRegularExpression> patterns = [] {
		std::vector<QRegularExpression> list;
		for (const Misspelling & m : misspellings())
			list.emplace_back(m.pattern, QRegularExpression::CaseInsensitiveOption);
		return list;
	}();
	return patterns;
}

/*! The misspellings found in a text, each as "'found' (should read 'correct')"; a match written in
	capitals only is a keyword of a file format and is passed over. */
QStringList misspellingsIn(const QString & text) {
	QStringList found;
	// nearly every text holds none of the letters' sequences: one pass over all patterns at once
	static const QRegularExpression any([] {
		QStringList all;
		for (const Misspelling & m : misspellings())
			all << QString("(?:%1)").arg(m.pattern);
		return all.join('|');
	}(), QRegularExpression::CaseInsensitiveOption);
	if (!any.match(text).hasMatch())
		return found;
	for (std::size_t i = 0; i < misspellings().size(); ++i) {
		const Misspelling & m = misspellings()[i];
		for (auto it = misspellingPatterns()[i].globalMatch(text); it.hasNext();) {
			const QString match = it.next().captured(0);
			if (match == match.toUpper() && match != match.toLower())
				continue;
			found << QString("'%1' (should read '%2')").arg(match, m.correct);
		}
	}
	return found;
}

/*! The words of this field that the general word list does not hold: physics and numerics
	(hygrothermal, discretisation, preconditioner), British spellings the texts use (mould, vapour,
	metres), abbreviations and symbols the texts name (dx, kleff, wsat), and program names. */
const QSet<QString> & allowedTerms() {
	static const QSet<QString> terms = {
		"abs", "abstol", "adsorption", "airflow", "albedo", "anhydrate", "anisotropic", "anisotropy", "bool",
		"breakpoint", "brickwork", "calidor", "ce", "cet", "checksum", "checksums", "cladding", "colormap", "commandline", "convective",
		"copyable", "csv", "dair", "dataset", "deg", "dehumidification", "denormalization", "denormalized", "deselect",
		"desorption", "diffusivity", "dir", "discretisation", "discretise", "discretised", "discretising",
		"discretization", "discretized", "discretizing", "div", "dl", "dleff", "dm", "dt", "dx", "dy", "enthalpy",
		"equi", "ethylene", "exchanger", "filename", "footer", "glycol", "grained", "heatflow", "hh", "https",
		"hygric", "hygroscopic", "hygrothermal", "hyphae", "ilut", "inf", "init", "initialisation", "initialise",
		"initialised", "initialising", "installer", "instantiated", "integrators", "isopleth", "isopleths",
		"isotherm", "isothermal", "jacobian", "kinetics", "kl", "kleff", "korvina", "krylov", "kv", "lfil",
		"logfile", "localtime", "longterm", "longwave", "macroscopically", "metres", "mockup", "molality", "mould", "mwu", "mycelial",
		"nullptr", "nx", "optimally", "ostra", "ov", "overfilling", "overhygroscopic", "overpressure",
		"parameterisation", "parameterization", "parameterized", "parametrization", "permeance", "piecewise",
		"pitzer", "placeholders", "pre", "preconditioner", "propylene", "psi", "radiative", "ramping",
		"reinitialization", "reinits", "reltol", "retarder", "rhosat", "runtime", "setpoint", "sorption", "sqrt",
		"stoichiometry", "subdir", "subdirectory", "substr", "tablo", "thetal", "timeout", "tref", "unfrozen",
		"unsaved", "untranslated", "vapour", "vari", "vnc", "volumetric", "vr", "wayland", "wsat", "xunit", "xvalues", "ydot", "yunit",
		"yvalues"
	};
	return terms;
}

/*! Debian's American English word list (package wamerican), in lower case; empty when it is not
	installed. */
const QSet<QString> & wordList() {
	static const QSet<QString> words = [] {
		QSet<QString> list;
		QFile file("/usr/share/dict/american-english");
		if (!file.open(QIODevice::ReadOnly))
			return list;
		for (const QByteArray & line : file.readAll().split('\n'))
			if (!line.trimmed().isEmpty())
				list.insert(QString::fromUtf8(line.trimmed()).toLower());
		return list;
	}();
	return words;
}

/*! True for a text that reads as prose (three or more words in small letters), as opposed to
	keywords, formats, file names and identifiers. */
bool isProse(const QString & text) {
	static const QRegularExpression smallWord("(?:^|\\s)[a-z]{2,}(?=[\\s,.;:!?)]|$)");
	int count = 0;
	for (auto it = smallWord.globalMatch(text); it.hasNext() && count < 3; it.next())
		++count;
	return count >= 3;
}

/*! The words of a prose text that are neither in the word list nor terms of the field. Names in
	camel case, keywords in capitals, words with digits or underscores, placeholders and paths are
	passed over; a possessive "'s" is taken off. */
QStringList unknownWordsIn(QString text) {
	QStringList unknown;
	text.replace(QRegularExpression("\\\\[ntr]"), " ");
	text.replace(QRegularExpression("&lt;.*?&gt;|<[^>]*>"), " ");
	text.replace("&amp;", "&");
	if (!isProse(text))
		return unknown;
	static const QRegularExpression word("(?<![\\w%$.\\-/\\\\{@#&])([A-Za-z][a-z]+(?:'[a-z]+)?)(?![\\w\\-/\\\\.\\[]\\w|\\w)");
	for (auto it = word.globalMatch(text); it.hasNext();) {
		QString w = it.next().captured(1).toLower();
		if (wordList().contains(w) || allowedTerms().contains(w))
			continue;
		if (w.endsWith("'s") && (wordList().contains(w.left(w.size() - 2)) || allowedTerms().contains(w.left(w.size() - 2))))
			continue;
		unknown << w;
	}
	return unknown;
}

/*! Files whose literals are file content rather than texts for the user (the German read-me that
	heads an exported X3D file). */
bool isFileContent(const QString & relativePath) {
	return relativePath == "editor/view3d/X3D_KorvinaGeometrie.cpp";
}

/*! Standard output and error of a program run with the arguments, or a line saying why it did not run. */
QString outputOf(const QString & program, const QStringList & arguments) {
	QProcess p;
	p.setProcessChannelMode(QProcess::MergedChannels);
	QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
	env.insert("QT_QPA_PLATFORM", "offscreen");
	env.insert("ASAN_OPTIONS", "detect_leaks=0");	// Qt's platform plugin keeps its screens
	p.setProcessEnvironment(env);
	p.setStandardInputFile(QProcess::nullDevice());
	p.start(program, arguments);
	if (!p.waitForFinished(60000)) {
		p.kill();
		p.waitForFinished();
		return "(did not finish)";
	}
	return QString::fromUtf8(p.readAll());
}

} // namespace


TEST(KorUserTexts, SourcesAndFormsHoldNoKnownMisspelling) {
	const QDir root(KORVINA_SOURCE_DIR);
	QStringList faults;
	int files = 0;
	for (const QString & folder : sourceFolders()) {
		QDirIterator it(root.filePath(folder), { "*.cpp", "*.h", "*.ui" }, QDir::Files, QDirIterator::Subdirectories);
		while (it.hasNext()) {
			const QString path = it.next();
			// the tests quote texts to find them, this one the misspellings themselves
			if (path.contains("/tests/"))
				continue;
			++files;
			for (const QString & text : textsOf(path))
				for (const QString & fault : misspellingsIn(text))
					faults << root.relativeFilePath(path) + ": " + fault + " in \"" + text.left(120) + "\"";
		}
	}
	EXPECT_GT(files, 500) << "the source folders were not found below " << KORVINA_SOURCE_DIR;
	EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}


TEST(KorUserTexts, SourcesAndFormsUseWordsOfTheWordList) {
	ASSERT_GT(wordList().size(), 50000u) << "the word list /usr/share/dict/american-english is missing "
		"(package wamerican, installed by scripts/install-deps.sh)";
	const QDir root(KORVINA_SOURCE_DIR);
	QStringList faults;
	int texts = 0;
	for (const QString & folder : sourceFolders()) {
		QDirIterator it(root.filePath(folder), { "*.cpp", "*.h", "*.ui" }, QDir::Files, QDirIterator::Subdirectories);
		while (it.hasNext()) {
			const QString path = it.next();
			const QString relative = root.relativeFilePath(path);
			if (path.contains("/tests/") || isFileContent(relative))
				continue;
			for (const QString & text : textsOf(path)) {
				++texts;
				const QStringList unknown = unknownWordsIn(text);
				if (!unknown.isEmpty())
					faults << relative + ": '" + unknown.join("', '") + "' in \"" + text.left(120) + "\"";
			}
		}
	}
	EXPECT_GT(texts, 10000);
	EXPECT_TRUE(faults.isEmpty()) << "misspelt, or a term to add to allowedTerms():\n" << faults.join("\n").toStdString();
}


TEST(KorUserTexts, TheWordListCheckFindsMisspellingsInProseOnly) {
	ASSERT_FALSE(wordList().isEmpty()) << "package wamerican is not installed";
	const struct { const char * text; const char * unknown; } rows[] = {
		{ "Cannot create directory. Perhaps missing priviliges?", "priviliges" },
		{ "End time point preceedes start time point in interval.", "preceedes" },
		{ "Explicit intergrators to not require LES solvers.", "intergrators" },
		{ "With Ethylen Glycol in the pipe", "ethylen" },
		{ "an existing lmbda(Thetal) or lambda(T) function", "lmbda" },
		{ "Material may have inconsistant functions", "inconsistant" },
		{ "Currupt element table in the file", "currupt" },
		{ "Error linking climate conditions to field condtions!", "condtions" },
		{ "Anistropic calculation is not meaningful", "anistropic" },
		{ "an invalid lambda dry-value (negativ or zero)", "negativ" },
		{ "Error constructimng the linear spline", "constructimng" },
		{ "for ml != mu or missig Jacobian matrix", "missig" },
		{ "Interpolate liniearly between tabulated values", "liniearly" },
		// the field's terms, possessives, keywords, names, placeholders and paths pass
		{ "The hygrothermal discretisation of the project's mould model", "" },
		{ "Use LAMBDA_DESIGN with KorvinaSolver and %1 in ${Project Directory}/xyzfile.txt", "" },
		{ "Wall1D", "" },
		{ "qwertz", "" },
	};
	for (const auto & row : rows)
		EXPECT_EQ(unknownWordsIn(row.text).join(","), QString(row.unknown)) << row.text;
}


TEST(KorUserTexts, TheTableFindsEachMisspellingAndPassesKeywords) {
	// the checker itself: each listed misspelling is found in a sentence, a keyword in capitals is not
	const struct { const char * text; bool faulty; } rows[] = {
		{ "Mosture accumulation check", true },
		{ "No risk for moisture accumumation.", true },
		{ "Construction is contantly drying", true },
		{ "A damage can occure if the material in such a area is not frost resistant.", true },
		{ "Construction fullfills the frost criterium.", true },
		{ "The test wil be performed always.", true },
		{ "further testing is required..", true },
		{ "The VTT mould rsik assessment show the following result:", true },
		{ "Please select the type of simulation do you want to perform.", true },
		{ "add a similar material and cange it later.", true },
		{ "the corresponding outputs.These assessment outputs", true },
		{ "Show depricated or removed materials", true },
		{ "all boundarys", true },
		{ "If ommited original file will be overwritten.", true },
		{ "Do disc from the left.", true },
		{ "Freezing output data not doesn't exist.", true },
		{ "Seite", true },
		{ "DEPRICATED_STATE", false },
		{ "Moisture accumulation check", false },
		{ "Construction fulfils the frost criterion.", false },
		{ "Discretise from the left.", false },
	};
	for (const auto & row : rows)
		EXPECT_EQ(!misspellingsIn(row.text).isEmpty(), row.faulty) << row.text;
}


TEST(KorUserTexts, NoDisplayAtTheStartIsSaidAndEndsWithOne) {
	// the editor started where no display can be reached says so and ends with 1, instead of Qt's
	// abort advising to reinstall
	const struct {
		const char *	display;	// null: DISPLAY not set
		QString			told;
	} rows[] = {
		{ nullptr, "Korvina6 cannot be started: no display is named (DISPLAY is not set)." },
		{ ":1999", "Korvina6 cannot be started: the display ':1999' cannot be reached." },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.display != nullptr ? row.display : "unset");
		QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
		env.remove("QT_QPA_PLATFORM");
		env.remove("DISPLAY");
		if (row.display != nullptr)
			env.insert("DISPLAY", row.display);
		QProcess editor;
		editor.setProcessEnvironment(env);
		editor.setProcessChannelMode(QProcess::MergedChannels);
		editor.start(KORVINA_EDITOR_PROGRAM, QStringList());
		ASSERT_TRUE(editor.waitForFinished(60000));
		const QString output = QString::fromLocal8Bit(editor.readAll());
		EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << output.toStdString();
		EXPECT_EQ(editor.exitCode(), 1) << output.toStdString();
		EXPECT_TRUE(output.contains(row.told)) << output.toStdString();
		EXPECT_FALSE(output.contains("Reinstalling")) << output.toStdString();
	}
}


TEST(KorUserTexts, HelpPagesNameTheProgramAndItsOptions) {
	const QString solver = QString(KORVINA_SOLVER_APP);
	const QString binRoot = QFileInfo(solver).absoluteDir().absoluteFilePath("..");
	const struct {
		QString program;
		QStringList arguments;
		QString name;
	} rows[] = {
		{ KORVINA_EDITOR_PROGRAM, { "--help" }, "Korvina6" },
		{ solver, { "--help" }, "KorvinaSolver" },
		{ solver, { "--man-page" }, "KorvinaSolver" },
		{ QDir(binRoot).absoluteFilePath("discretiser/KorvinaDiscretiser"), { "--help" }, "KorvinaDiscretiser" },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE((QFileInfo(row.program).fileName() + " " + row.arguments.join(" ")).toStdString());
		ASSERT_TRUE(QFileInfo(row.program).isExecutable()) << row.program.toStdString();
		const QString help = outputOf(row.program, row.arguments);
		EXPECT_TRUE(help.contains(row.name)) << help.toStdString();
		// placeholders of a generic help text instead of the program's own name and options
		for (const char * placeholder : { "<application>", "arg1 arg2", "- =<", "Syntax: Korvina 6.1" })
			EXPECT_FALSE(help.contains(placeholder)) << placeholder << " in\n" << help.toStdString();
		// every option's value is described where it is named ("-o, --output-dir=<directory>"): no
		// "<...>" stands in for a description, and a short name is not followed by a second copy
		for (const QRegularExpression & pattern : { QRegularExpression("=<\\.\\.\\.>"),
				QRegularExpression("(?:^|[\\s\"])(?:\\\\fB\\\\)?-[A-Za-z](?:\\\\fR)?=<[^>]*>, ") })
		{
			const QRegularExpressionMatch m = pattern.match(help);
			EXPECT_FALSE(m.hasMatch()) << "'" << m.captured(0).toStdString() << "' in\n" << help.toStdString();
		}
		QStringList unknown;
		for (const QString & line : help.split('\n'))
			unknown << unknownWordsIn(line);
		EXPECT_TRUE(unknown.isEmpty()) << unknown.join(", ").toStdString();
		EXPECT_TRUE(misspellingsIn(help).isEmpty()) << misspellingsIn(help).join("\n").toStdString();
		if (row.arguments.contains("--man-page")) {
			// the man page's DESCRIPTION section says what the program does
			const QRegularExpression description("\\.SH\\s+\"?DESCRIPTION\"?\\s*\\n(.*?)(\\n\\.SH|$)",
				QRegularExpression::DotMatchesEverythingOption);
			const QRegularExpressionMatch m = description.match(help);
			ASSERT_TRUE(m.hasMatch()) << help.toStdString();
			EXPECT_TRUE(m.captured(1).contains(QRegularExpression("[A-Za-z]{4,}.*[A-Za-z]{4,}"))) << help.toStdString();
		}
	}
}
