/*
 * Writes measurement chains as XML text and reads them back from a file. The writer returns a
 * string and leaves saving to the caller. The reader walks through the tags once: start tags
 * deliver attributes and ranges, end tags build the elements and chains from them. Problems in
 * opening, content or XML syntax end in a std::runtime_error, so a caller gets either the complete
 * list or none.
 */
#include <PLANO/MeasurementChainFile.h>

#include <memory>
#include <stdexcept>

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <PLANO/Edge.h>

namespace PLANO {

namespace {

// The reader compares local tag names and does not check this namespace.
const char * const CHAIN_FILE_NAMESPACE = "urn:korvina:measurement-chains";

[[noreturn]] void fail(const QString & message) {
	throw std::runtime_error(message.toStdString());
}


// These texts are compared literally in readMeasurementChainFile(), so change both together.
// Values other than the three named become "OpenInterface".
QString edgeTypeText(int type) {
	switch (type) {
		case Boundary:				return "Boundary";
		case Contact:				return "Contact";
		case AssignmentInterface:	return "AssignmentInterface";
		default:					return "OpenInterface";
	}
}


QString edgeDirectionText(int direction) {
	switch (direction) {
		case TopEdge:		return "Top";
		case LeftEdge:		return "Left";
		case BottomEdge:	return "Bottom";
		default:			return "Right";
	}
}


/*! The first four integers of the range text into the element info. */
void setRange(MeasurementChainElementInfo & info, const QString & rangeText) {
	// The order is start point, then end point: "2 0 4 1" means x 2 to 4 and y 0 to 1. Parts that
	// are no integers have already been dropped and do not count towards the four.
	const std::vector<int> r = splitToIntegers(rangeText, " ");
	if (r.size() < 4)
		fail(QString("Invalid range '%1' in measurement chain file.").arg(rangeText));
	info.m_xStart = r[0];
	info.m_yStart = r[1];
	info.m_xEnd = r[2];
	info.m_yEnd = r[3];
}

} // namespace


QString writeMeasurementChainFile(const std::vector<MeasurementChainInfo> & chains) {
	QString text;
	QXmlStreamWriter xml(&text);
	xml.setAutoFormatting(true);
	xml.writeStartDocument();
	xml.writeStartElement("KorvinaProject");
	xml.writeAttribute("xmlns", CHAIN_FILE_NAMESPACE);
	for (const MeasurementChainInfo & chain : chains) {
		xml.writeStartElement("MeasurementChain");
		// 1 stands for horizontal and other values are written as vertical; the reader returns 1
		// or 2.
		xml.writeAttribute("orientation", chain.m_orientation == 1 ? "Horizontal" : "Vertical");
		for (const MeasurementChainElementInfo & e : chain.m_elements) {
			xml.writeStartElement("Assignment");
			if (e.m_isMaterial) {
				xml.writeAttribute("type", "Material");
			}
			else {
				// The reader refuses an edge without a known type and direction, so both
				// attributes are needed here.
				xml.writeAttribute("type", "Edge");
				xml.writeAttribute("edgeType", edgeTypeText(e.m_edgeType));
				xml.writeAttribute("edgeDirection", edgeDirectionText(e.m_edgeDirection));
			}
			xml.writeTextElement("Range", QString("%1 %2 %3 %4").arg(e.m_xStart).arg(e.m_yStart).arg(e.m_xEnd).arg(e.m_yEnd));
			xml.writeEndElement();
		}
		xml.writeEndElement();
	}
	xml.writeEndElement();
	xml.writeEndDocument();
	return text;
}


std::vector<MeasurementChainInfo> readMeasurementChainFile(const QString & path) {
	if (!QFileInfo::exists(path))
		fail("file not found: " + path);
	QFile file(path);
	if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
		fail("cannot open file:  " + path);

	std::vector<MeasurementChainInfo> chains;
	std::unique_ptr<MeasurementChainInfo> current;	// the chain being read
	// Declared outside the loop because the values arrive with start tags and are used at the end
	// tag, several turns later.
	QString orientation, range, assignmentType, edgeDirection, edgeType;

	QXmlStreamReader xml(&file);
	while (!xml.atEnd()) {
		xml.readNext();
		if (xml.isStartElement()) {
			const QStringRef name = xml.name();
			if (name == "MeasurementChain") {
				orientation = xml.attributes().value("orientation").toString();
				current.reset(new MeasurementChainInfo);
			}
			else if (name == "Range") {
				// Reads on past the end tag of Range, so the loop below does not see that tag.
				range = xml.readElementText();
			}
			else if (name == "Assignment") {
				assignmentType = xml.attributes().value("type").toString();
				if (assignmentType == "Edge") {
					edgeDirection = xml.attributes().value("edgeDirection").toString();
					edgeType = xml.attributes().value("edgeType").toString();
				}
			}
		}
		else if (xml.isEndElement()) {
			const QStringRef name = xml.name();
			if (name == "MeasurementChain") {
				// A missing attribute gives an empty string and is refused here as well, once the
				// end of the chain is reached.
				if (orientation != "Horizontal" && orientation != "Vertical")
					fail("Measurement Chain without orientation!");
				if (current) {
					current->m_orientation = orientation == "Horizontal" ? 1 : 2;
					chains.push_back(*current);
					// With no current chain, assignments that follow outside a chain are ignored.
					current.reset();
				}
			}
			else if (name == "Assignment" && current) {
				// assignments outside a chain have nothing to belong to and are passed over
				MeasurementChainElementInfo info;
				// A material leaves m_isMaterial at its initial value, whereas an edge clears it.
				// Other assignment types add nothing to the chain.
				if (assignmentType == "Material") {
					setRange(info, range);
					current->m_elements.push_back(info);
				}
				else if (assignmentType == "Edge") {
					info.m_isMaterial = false;
					if (edgeDirection == "Top")			info.m_edgeDirection = TopEdge;
					else if (edgeDirection == "Bottom")	info.m_edgeDirection = BottomEdge;
					else if (edgeDirection == "Left")	info.m_edgeDirection = LeftEdge;
					else if (edgeDirection == "Right")	info.m_edgeDirection = RightEdge;
					else fail("Interface without direction!");
					// Besides the four texts of edgeTypeText(), "Unknow" is accepted in exactly
					// this spelling and gives NoEdgeKind.
					if (edgeType == "Boundary")					info.m_edgeType = Boundary;
					else if (edgeType == "Contact")				info.m_edgeType = Contact;
					else if (edgeType == "AssignmentInterface")	info.m_edgeType = AssignmentInterface;
					else if (edgeType == "OpenInterface")		info.m_edgeType = OpenInterface;
					else if (edgeType == "Unknow")				info.m_edgeType = NoEdgeKind;
					else fail("Interface without direction!");
					setRange(info, range);
					current->m_elements.push_back(info);
				}
			}
		}
	}
	// A syntax error also makes atEnd() true, so the loop ends normally and the error has to be
	// asked for here. Without this, a truncated file would return the chains read so far.
	if (xml.hasError())
		fail(QString("XML error in line %1, column %2: %3").arg(xml.lineNumber()).arg(xml.columnNumber())
			.arg(xml.errorString()));
	return chains;
}


// Parts that are no integer or do not fit into an int are left out, so the result can be shorter
// than the list of parts: "1 a 3" gives 1 and 3. Doubled separators do no harm, as the empty part
// between them is dropped too.
std::vector<int> splitToIntegers(const QString & text, const QString & separator) {
	std::vector<int> res;
	const QStringList parts = text.split(separator);
	for (const QString & p : parts) {
		bool ok = false;
		const int v = p.toInt(&ok);
		if (ok)
			res.push_back(v);
	}
	return res;
}

} // namespace PLANO
