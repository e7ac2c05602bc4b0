#include "KorFMUExport.h"

#include <cmath>
#include <map>
#include <set>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <quazip/JlCompress.h>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/PhysicalRange.h>
#include <KORVINA/Project.h>

#include <Panelo/Dialogs.h>
#include <Panelo/Directories.h>

#include <ZEK/Conversion.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include "KorAppInterface.h"
#include "KorGuiUtils.h"
#include "KorRunningSolverCheck.h"

const char * const KorFMUExport::TEMPLATE_RESOURCE = ":/fmu/modelDescription.xml.template";
const char * const KorFMUExport::VERSION = "6.1.8";

namespace {

/*! The library files beside the program and their place in the FMU; only the Linux library is
	built here, the others are packed when someone put them beside the program. */
struct Library {
	const char *	m_fileName;
	const char *	m_platform;
	const char *	m_extension;
	bool			m_required;
};

const Library LIBRARIES[] = {
	{ "KorvinaSolverFMI.so", "linux64", ".so", true },
	{ "KorvinaSolverFMI.dll", "win64", ".dll", false },
	{ "libKorvinaSolverFMI.dylib", "darwin64", ".dylib", false },
};

/*! Text for an XML attribute value in double quotes. */
QString xmlEscaped(const QString & text) {
	return text.toHtmlEscaped();
}

/*! The shortest text that reads back as the value (a run length of 1234567.5 s stays that). */
QString number(double value) {
	return QString::fromStdString(ZEK::roundTripText(value));
}

/*! The min and max attributes of an input: the physical range the co-simulation library holds the
	climate condition's quantity to, in the unit of the input. Empty when the quantity has no range
	rule or the unit is none of the quantity. */
QString rangeAttributes(const KorFMUExport::FMIVariable & var) {
	const std::string keyword = var.m_keyword.toStdString();
	if (!KORVINA::KeywordList::IsValidKeyword("ClimateCond::condition_t", keyword))
		return QString();
	const KORVINA::ClimateCond cc(static_cast<KORVINA::ClimateCond::condition_t>(
		KORVINA::KeywordList::Enumeration("ClimateCond::condition_t", keyword)));
	const KORVINA::PhysicalRange::Quantity quantity = cc.physicalRangeQuantity();
	ZEK::UnitList & units = ZEK::UnitList::instance();
	const std::string unitName = var.m_unit.toStdString();
	if (quantity == KORVINA::PhysicalRange::NUM_Quantity || units.find(unitName) == nullptr)
		return QString();
	const ZEK::Unit unit(unitName);
	if (unit.baseId() != ZEK::Unit(KORVINA::PhysicalRange::baseUnit(quantity)).baseId())
		return QString();
	const auto inUnit = [&](double baseValue) {
		units.convert(unit.baseId(), unit.id(), baseValue);
		// 1e-9 rounds away what the conversion added (473.15 - 273.15)
		return number(std::round(baseValue*1e9)/1e9 + 0.0);
	};
	return " min=\"" + inUnit(KORVINA::PhysicalRange::minimum(quantity)) + "\" max=\""
		+ inUnit(KORVINA::PhysicalRange::maximum(quantity)) + "\"";
}

QString tr(const char * text) {
	return QCoreApplication::translate("KorFMUExport", text);
}

QString tabs(int count) {
	return QString(count, '\t');
}

} // namespace


KorFMUExport::KorFMUExport(const QString & modelName, const QString & fmuFilePath,
	const std::vector<FMIVariable> & variables) :
	m_modelName(modelName),
	m_fmuFilePath(fmuFilePath),
	m_variables(variables)
{
}


QString KorFMUExport::startValue(const QString & unit) {
	if (unit == "C")
		return number(23);
	if (unit == "%")
		return number(50);
	if (unit == "Pa")
		return number(2000);
	if (unit == "K")
		return number(293.15);
	return number(0);
}


QString KorFMUExport::modelDescription(const QString & templateText, const QString & dateTime, double simEnd) const {
	QString variables;
	QString outputs;
	// ordered, so that the description does not change from run to run
	std::set<QString> units;
	for (std::size_t i = 1; i <= m_variables.size(); ++i) {
		const FMIVariable & var = m_variables[i - 1];
		const QString index = QString::number(i);
		const QString unit = xmlEscaped(var.m_unit);
		// a variable without a known unit gets no unit attribute (an empty one names no unit)
		const QString unitAttribute = unit.isEmpty() ? QString() : " unit=\"" + unit + "\"";
		variables += tabs(2) + "<!-- Index of variable = \"" + index + "\" -->\n";
		variables += tabs(2) + "<ScalarVariable\n";
		variables += tabs(3) + "name=\"" + xmlEscaped(var.m_varName) + "\"\n";
		variables += tabs(3) + "valueReference=\"" + QString::number(100 + i) + "\"\n";
		variables += tabs(3) + "variability=\"continuous\"\n";
		if (var.m_isInput) {
			variables += tabs(3) + "causality=\"input\">\n";
			const QString start = var.m_start.isEmpty() ? startValue(var.m_unit) : xmlEscaped(var.m_start);
			variables += tabs(3) + "<Real start=\"" + start + "\"" + unitAttribute + rangeAttributes(var) + "/>\n";
		}
		else {
			variables += tabs(3) + "causality=\"output\"\n";
			variables += tabs(3) + "initial=\"calculated\">\n";
			variables += tabs(3) + "<Real" + unitAttribute + "/>\n";
			outputs += " " + tabs(3) + "<Unknown index=\"" + index + "\"/>\n";
		}
		variables += tabs(2) + "</ScalarVariable>\n";
		variables += "\n";
		if (!unit.isEmpty())
			units.insert(unit);
	}

	QString unitDefinitions;
	if (!units.empty()) {
		unitDefinitions = tabs(1) + "<UnitDefinitions>\n";
		for (const QString & unit : units)
			unitDefinitions += tabs(2) + "<Unit name=\"" + unit + "\"/>\n";
		unitDefinitions += tabs(1) + "</UnitDefinitions>\n";
	}

	const std::map<QString, QString> replacements = {
		{ "MODELNAME", xmlEscaped(m_modelName) },
		{ "KORVINA_VERSION", VERSION },
		{ "DATETIME", dateTime },
		{ "SIMDURATION", number(simEnd) },
		{ "MODELVARIABLES", variables },
		{ "UNIT_DEFINITIONS", unitDefinitions },
		{ "MODEL_STRUCTURE_OUTPUTS", outputs },
		// every output is calculated at the initialisation: FMI 2.0 lists it among the initial
		// unknowns as well (there are no calculated parameters and, in co-simulation, no states)
		{ "MODEL_STRUCTURE_INITIAL_UNKNOWNS", outputs },
	};
	QString text = templateText;
	if (outputs.isEmpty()) {
		// FMI 2.0 needs at least one Unknown in an Outputs or InitialUnknowns element: without
		// outputs both go
		static const QRegularExpression emptyOutputs("[ \\t]*<Outputs>\\r?\\n\\$\\{MODEL_STRUCTURE_OUTPUTS\\}\\r?\\n"
													 "[ \\t]*</Outputs>\\r?\\n");
		static const QRegularExpression emptyInitialUnknowns("[ \\t]*<InitialUnknowns>\\r?\\n"
			"\\$\\{MODEL_STRUCTURE_INITIAL_UNKNOWNS\\}\\r?\\n[ \\t]*</InitialUnknowns>\\r?\\n");
		text.remove(emptyOutputs);
		text.remove(emptyInitialUnknowns);
	}
	// one pass over the template, so that a replaced text is never searched again (a name may
	// hold anything that looks like a placeholder)
	static const QRegularExpression placeholder("\\$\\{([A-Z_]+)\\}");
	QString result;
	int from = 0;
	QRegularExpressionMatchIterator it = placeholder.globalMatch(text);
	while (it.hasNext()) {
		const QRegularExpressionMatch match = it.next();
		const auto replacement = replacements.find(match.captured(1));
		if (replacement == replacements.end())
			continue;
		result += text.midRef(from, match.capturedStart() - from);
		result += replacement->second;
		from = match.capturedEnd();
	}
	result += text.midRef(from);
	return result;
}


bool KorFMUExport::copyLibraries(QWidget * parent, const QString & fmuDir, const QString & installDir) const {
	for (const Library & lib : LIBRARIES) {
		const QString source = installDir + "/" + lib.m_fileName;
		const QString targetDir = fmuDir + "/binaries/" + lib.m_platform;
		const bool present = QFileInfo(source).isFile();
		const bool copied = present && QDir().mkpath(targetDir)
			&& QFile::copy(source, targetDir + "/" + m_modelName + lib.m_extension);
		if (lib.m_required && !copied) {
			Panelo::Dialogs::critical(parent, tr("FMU Export Error"),
				tr("Error copying KORVINA FMI library '%1' into FMU directory structure (file missing?).")
					.arg(source));
			return false;
		}
	}
	return true;
}


bool KorFMUExport::run(QWidget * parent, const Sources & sources, const KORVINA::Project & project) const {
	const QString title = tr("FMU Export Error");
	const QString collectError = tr("Error while exporting project to FMU directory.");

	// nothing is made, nor written, where a running solver keeps its files (the target or where
	// it leads)
	const QString running = KorRunningSolverCheck::runningSolverAt(m_fmuFilePath);
	if (!running.isEmpty()) {
		Panelo::Dialogs::critical(parent, title, running);
		return false;
	}

	// a fresh private working directory, gone when this function returns
	const QString tmpRoot = Panelo::Directories::tmpDir();
	const bool privateRoot = !tmpRoot.isEmpty() && Panelo::Directories::makePrivateDir(tmpRoot);
	QTemporaryDir work(tmpRoot + "/fmu-XXXXXX");
	if (!privateRoot || !work.isValid()) {
		Panelo::Dialogs::critical(parent, title, collectError);
		return false;
	}
	QString baseName = QFileInfo(m_fmuFilePath).baseName();
	if (baseName.isEmpty())
		baseName = m_modelName;
	const QString fmuDir = work.path() + "/" + baseName;
	const QString resourcesDir = fmuDir + "/resources";
	if (!QDir().mkpath(resourcesDir)) {
		Panelo::Dialogs::critical(parent, title, collectError);
		return false;
	}

	KorAppInterface * app = KorAppInterface::instance();
	if (app == nullptr || !app->collectProjectFiles(resourcesDir, project)) {
		Panelo::Dialogs::critical(parent, title, collectError);
		return false;
	}
	// the co-simulation library reads the project under this name
	const QString copied = resourcesDir + "/" + QFileInfo(sources.m_projectFile).fileName();
	const QString projectFile = resourcesDir + "/Project.k6p";
	if (copied != projectFile && (!QFile::exists(copied) || QFile::exists(projectFile) || !QFile::rename(copied, projectFile))) {
		Panelo::Dialogs::critical(parent, title, collectError);
		return false;
	}

	QFile templateFile(TEMPLATE_RESOURCE);
	QFile description(fmuDir + "/modelDescription.xml");
	bool written = templateFile.open(QIODevice::ReadOnly) && description.open(QIODevice::WriteOnly | QIODevice::Truncate);
	if (written) {
		const QString text = modelDescription(QString::fromUtf8(templateFile.readAll()),
			QDateTime::currentDateTime().toString("yyyy-MM-ddTHH:mm:ss"), project.m_init.m_interval.endTime());
		const QByteArray bytes = text.toUtf8();
		// a full disk shows only when the buffer is flushed
		written = description.write(bytes) == bytes.size() && description.flush();
		description.close();
	}
	if (!written) {
		Panelo::Dialogs::critical(parent, title, collectError);
		return false;
	}

	// the thumbnail is optional, but one that is there must reach the FMU
	if (QFileInfo(sources.m_thumbnail).isFile() && !QFile::copy(sources.m_thumbnail, fmuDir + "/model.png")) {
		Panelo::Dialogs::critical(parent, title, collectError);
		return false;
	}

	if (!copyLibraries(parent, fmuDir, sources.m_installDir))
		return false;

	// the archive is made beside the tree and then replaces the target, so that a failed
	// compression leaves no partial file there
	const QString archive = work.path() + "/" + baseName + ".fmu";
	const QFileInfo target(m_fmuFilePath);
	bool compressed = JlCompress::compressDir(archive, fmuDir, true);
	// a run may have started meanwhile
	const QString runningNow = compressed ? KorRunningSolverCheck::runningSolverAt(m_fmuFilePath) : QString();
	if (!runningNow.isEmpty()) {
		Panelo::Dialogs::critical(parent, title, runningNow);
		return false;
	}
	compressed = compressed && QDir().mkpath(target.absolutePath());
	// an existing FMU is replaced only by a complete copy (a failed copy leaves it as it was)
	if (compressed)
		compressed = KorGuiUtils::copyReplacing(archive, m_fmuFilePath);
	if (!compressed) {
		Panelo::Dialogs::critical(parent, title,
			tr("Error compressing the FMU archive (maybe invalid target path or invalid characters used?)."));
		return false;
	}
	Panelo::Dialogs::information(parent, tr("FMU Export complete"),
		tr("FMU '%1' created.").arg(m_fmuFilePath));
	return true;
}
