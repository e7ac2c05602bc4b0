#include "KorAnalysisSession.h"

#include <fstream>
#include <map>
#include <string>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <KORVINA/FileNameCheck.h>
#include <KORVINA/Project.h>
#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/Unit.h>

#include "KorSettings.h"

namespace {

const char * const NAMESPACE_URI = "http://www.korvina-sim.org/Plotaro";

const char * const ANALYSIS_SESSION_TEMPLATE =
	"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
	"<Plotaro xmlns=\"${NAMESPACE}\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
		"xmlns:ZEK=\"${NAMESPACE}/ZEK\" xsi:schemaLocation=\"${NAMESPACE} Plotaro.xsd\" fileVersion=\"1.0\">\n"
	"\t<Directories>\n"
	"\t\t<Directory>\n"
	"\t\t\t<Path>.</Path>\n"
	"\t\t\t<SubDir Color=\"#d02000\" Checked=\"1\">${PROJECT_RESULT_BASE_DIR}</SubDir>\n"
	"\t\t\t<ExpandedSubDir>.</ExpandedSubDir>\n"
	"\t\t</Directory>\n"
	"\t</Directories>\n"
	"\n"
	"\t<!--${TILDES}-->\n"
	"\n"
	"\t<!--All mappers.-->\n"
	"\t<Mappers>\n"
	"${MAPPERS}"
	"\t</Mappers>\n"
	"\n"
	"\t<!--${TILDES}-->\n"
	"</Plotaro>";

const char * const ANALYSIS_MAPPER_TEMPLATE =
	"\t\t<Mapper name=\"${QUANTITY} [${TABLO_FILE_NAME}]\">\n"
	"\t\t\t<Quantities>\n"
	"\t\t\t\t<Quantity>${QUANTITY}</Quantity>\n"
	"\t\t\t</Quantities>\n"
	"\t\t\t<Extractors>\n"
	"\t\t\t\t<Extractor>\n"
	"\t\t\t\t\t<TabloFileName>${PROJECT_RESULT_BASE_DIR}/results/${TABLO_FILE_NAME}</TabloFileName>\n"
	"\t\t\t\t\t<CutType>TimeCut</CutType>\n"
	"\t\t\t\t\t<DataFormat>DF_4D</DataFormat>\n"
	"\t\t\t\t</Extractor>\n"
	"\t\t\t</Extractors>\n"
	"\t\t\t<ChartModel chartType=\"3D\">\n"
	"\t\t\t\t<ColorGridProperties>\n"
	"\t\t\t\t\t<Title>${QUANTITY} profile</Title>\n"
	"\t\t\t\t\t<ColorBar>1</ColorBar>\n"
	"\t\t\t\t\t<BorderVisible>1</BorderVisible>\n"
	"\t\t\t\t\t<BorderPenWidth>1</BorderPenWidth>\n"
	"${COLORMAP}"
	"\t\t\t\t</ColorGridProperties>\n"
	"\t\t\t\t<AxisProperties>\n"
	"\t\t\t\t\t<Axis index=\"0\" enabled=\"1\" logarithmic=\"0\" autoscale=\"1\">\n"
	"\t\t\t\t\t\t<TitleText>Coordinate [$unit]</TitleText>\n"
	"\t\t\t\t\t\t<ZEK:Unit name=\"AxisUnit\">m</ZEK:Unit>\n"
	"\t\t\t\t\t\t<GridVisible>0</GridVisible>\n"
	"\t\t\t\t\t</Axis>\n"
	"\t\t\t\t\t<Axis index=\"1\" enabled=\"1\" logarithmic=\"0\" autoscale=\"1\">\n"
	"\t\t\t\t\t\t<TitleText>Coordinate [$unit]</TitleText>\n"
	"\t\t\t\t\t\t<ZEK:Unit name=\"AxisUnit\">m</ZEK:Unit>\n"
	"\t\t\t\t\t\t<GridVisible>0</GridVisible>\n"
	"\t\t\t\t\t</Axis>\n"
	"\t\t\t\t</AxisProperties>\n"
	"\t\t\t\t<ChartProperties>\n"
	"\t\t\t\t\t<TitleText visible=\"1\">\n"
	"\t\t\t\t\t\t<Text>${QUANTITY} [${TABLO_FILE_NAME}]</Text>\n"
	"\t\t\t\t\t</TitleText>\n"
	"\t\t\t\t</ChartProperties>\n"
	"\t\t\t</ChartModel>\n"
	"\t\t</Mapper>\n";

/*! Colours of the eleven stops of the rising map; the falling map takes them backwards. */
const char * const RISING_COLORS[11] = {
	"#0000ff", "#0066ff", "#00ccff", "#00ffcc", "#00ff66", "#00ff00",
	"#66ff00", "#ccff00", "#ffcc00", "#ff6600", "#ff0000"
};
const char * const STOP_POSITIONS[11] = {
	"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"
};

/*! The colour-map elements of a mapper, rising (blue to red) or falling. */
std::string colorMap(bool falling) {
	std::string text = "\t\t\t\t\t<Type>LinearMap</Type>\n\t\t\t\t\t<ColorStops>\n";
	for (int i = 0; i < 11; ++i)
		text += "\t\t\t\t\t\t<ColorStop index=\"" + std::to_string(i) + "\" position=\"" + STOP_POSITIONS[i]
			+ "\" color=\"" + RISING_COLORS[falling ? 10 - i : i] + "\"/>\n";
	return text + "\t\t\t\t\t</ColorStops>\n";
}

/*! The text with the XML special characters written as entities (fit for text and attributes). */
std::string xmlEscaped(const std::string & text) {
	std::string result;
	result.reserve(text.size());
	for (char c : text) {
		switch (c) {
			case '&'  : result += "&amp;"; break;
			case '<'  : result += "&lt;"; break;
			case '>'  : result += "&gt;"; break;
			case '"'  : result += "&quot;"; break;
			case '\'' : result += "&apos;"; break;
			default   : result += c;
		}
	}
	return result;
}

/*! The template with every "${NAME}" of the map replaced in one pass: inserted texts are not
	searched again, so a name that looks like a placeholder stays as it is. */
std::string filledTemplate(const std::string & templ, const std::map<std::string, std::string> & values) {
	std::string result;
	std::size_t pos = 0;
	for (;;) {
		const std::size_t start = templ.find("${", pos);
		const std::size_t end = (start == std::string::npos) ? std::string::npos : templ.find('}', start);
		if (end == std::string::npos) {
			result += templ.substr(pos);
			return result;
		}
		const auto it = values.find(templ.substr(start + 2, end - start - 2));
		result += templ.substr(pos, start - pos);
		result += (it != values.end()) ? it->second : templ.substr(start, end + 1 - start);
		pos = end + 1;
	}
}

/*! True when the output's values (in its own unit or, without one, in the quantity list's unit)
	are moisture contents or humidities, which are shown with the falling map. */
bool usesFallingColorMap(const KORVINA::OutputFile & output) {
	try {
		ZEK::Unit unit;
		if (!output.m_unit.empty())
			unit.set(output.m_unit);
		else {
			const KorSettings * settings = KorSettings::instance();
			if (settings == nullptr)
				return false;
			unit = settings->m_quantityManager.firstQuantityWithName(output.m_quantity).m_defaultUnit;
		}
		for (const char * moistureUnit : { "%", "kg/m3", "m3/m3" })
			if (unit.baseId() == ZEK::Unit(moistureUnit).baseId())
				return true;
	}
	catch (std::exception &) {
		// a quantity missing from the list or an unknown unit: the default map
	}
	return false;
}

/*! The mappers of all single-value outputs of temperature or moisture assigned to an area of
	more than one column and row; empty unless the construction is two-dimensional. The result
	files are looked for below resultBaseDir (XML-escaped). */
std::string mappers(const KORVINA::Project & project, const std::string & resultBaseDir) {
	const KORVINA::Disc & disc = project.m_disc;
	if (disc.geometry() != KORVINA::Disc::GT_2D || disc.XSteps.m_data.size() < 2 || disc.YSteps.m_data.size() < 2)
		return std::string();

	const bool binary = !project.m_outputs.m_binaryFormat.name.empty() && project.m_outputs.m_binaryFormat.state;
	std::string text;
	for (const KORVINA::OutputFile & output : project.m_outputs.m_outputFiles) {
		if (output.m_quantity != "Temperature" && output.m_quantity != "RelativeHumidity"
			&& output.m_quantity != "MoistureMassDensity")
			continue;
		if (output.m_spaceType != KORVINA::OutputFile::OST_SINGLE)
			continue;
		bool assignedToArea = false;
		for (const KORVINA::Assignment & a : project.m_assignments.m_assignments) {
			if (a.m_type == KORVINA::Assignment::AT_Output && a.m_reference == output.m_name
				&& a.m_range.m_left != a.m_range.m_right && a.m_range.m_top != a.m_range.m_bottom)
			{
				assignedToArea = true;
				break;
			}
		}
		if (!assignedToArea)
			continue;
		const std::map<std::string, std::string> values = {
			{ "TABLO_FILE_NAME", xmlEscaped(KORVINA::resultFileName(output.m_name, binary)) },
			{ "QUANTITY", xmlEscaped(output.m_quantity) },
			{ "COLORMAP", colorMap(usesFallingColorMap(output)) },
			{ "PROJECT_RESULT_BASE_DIR", resultBaseDir }
		};
		text += filledTemplate(ANALYSIS_MAPPER_TEMPLATE, values);
	}
	return text;
}

} // namespace


ZEK::Path analysisSessionFileName(const QString & projectFile) {
	const QFileInfo projectInfo(projectFile);
	const QDir dir = projectInfo.absoluteDir();
	const QFileInfoList sessions = dir.entryInfoList(QStringList() << "*.p2", QDir::Files, QDir::Unsorted);
	if (sessions.size() > 1)
		return ZEK::Path();
	if (sessions.size() == 1)
		return ZEK::Path(sessions.front().absoluteFilePath().trimmed().toStdString());
	const QString dirName = dir.dirName();
	const QString fileName = dirName.isEmpty() ? QString("analysis.p2") : dirName + ".p2";
	return ZEK::Path(dir.absolutePath().toStdString()) / ZEK::Path(fileName.toStdString());
}


void writeAnalysisSession(const QString & projectFile, const KORVINA::Project & project) {
	const char * const FUNC_ID = "[writeAnalysisSession]";
	const ZEK::Path target = analysisSessionFileName(projectFile);

	// the results lie below the directory named after the project file without its extension
	QString baseDir = QFileInfo(projectFile).fileName();
	const int dot = baseDir.lastIndexOf('.');
	if (dot >= 0)
		baseDir.truncate(dot);

	const std::string resultBaseDir = xmlEscaped(baseDir.toStdString());
	const std::map<std::string, std::string> values = {
		{ "NAMESPACE", NAMESPACE_URI },
		{ "TILDES", std::string(100, '~') },
		{ "MAPPERS", mappers(project, resultBaseDir) },
		{ "PROJECT_RESULT_BASE_DIR", resultBaseDir }
	};
	const std::string text = filledTemplate(ANALYSIS_SESSION_TEMPLATE, values) + "\n";

	try {
		if (!target.isValid())
			throw ZEK::Exception("No session file name.", FUNC_ID);
		ZEK::SafeFileReplacement file(target);
		// (the writer's own temporary file, made anew: a link or a FIFO at its name is never opened)
		std::ostream & out = file.open(FUNC_ID, std::ios_base::out);
		if (!(out << text) || !out.flush())
			throw ZEK::Exception(ZEK::MessageFormatter("Cannot write '%1'.").arg(file.temporaryPath()), FUNC_ID);
		file.commit(FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Cannot create/write file '%1' (path does not exist or "
			"missing permissions).").arg(target), ZEK::MessageType::Error, FUNC_ID, -1);
	}
}
