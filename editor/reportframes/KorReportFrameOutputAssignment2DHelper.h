#ifndef KorReportFrameOutputAssignment2DHelperH
#define KorReportFrameOutputAssignment2DHelperH

#include <vector>

#include <QCoreApplication>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <Panelo/Table.h>

class KorReportBase;
class QPaintDevice;
class QTextDocument;

namespace KORVINA {
	class Assignment;
	class Disc;
	class OutputFile;
}
namespace Panelo {
	class ReportFrameBase;
}

/*! Writes the table of a list of output definitions (name, quantity, unit, space and time type,
	grid) into its own table and adds the table to a frame. The item draws the helper's table: the
	frame owns the helper while it shows it. */
class KorReportFrameOutputAssignment2DHelper {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameOutputAssignment2DHelper)
public:
	KorReportFrameOutputAssignment2DHelper(KorReportBase * report, QTextDocument * textDocument);

	KorReportFrameOutputAssignment2DHelper(const KorReportFrameOutputAssignment2DHelper &) = delete;
	KorReportFrameOutputAssignment2DHelper & operator=(const KorReportFrameOutputAssignment2DHelper &) = delete;

	/*! Fills the table with one row per output, in the given order, and appends it to the frame
		(space after two spacing units). */
	void addOutputTable(const std::vector<const KORVINA::OutputFile *> & outputs, Panelo::ReportFrameBase * frame,
						QPaintDevice * device, double width, bool splitAfter);

	const Panelo::Table & table() const { return m_table; }

private:
	KorReportBase *		m_report;
	QTextDocument *		m_textDocument;
	Panelo::Table		m_table;
};

/*! The output definitions of the report's project whose names are in the list, in the order of
	the project's outputs. */
std::vector<const KORVINA::OutputFile *> outputDefinitionsByName(const KorReportBase * report, const QStringList & names);

/*! A time span in s as text: minutes below one hour, hours up to one day, days above
	("0.5 min", "24 h", "1.04167 d"). */
QString formatTimeValue(double seconds);

/*! Position (x, y) and size in m of the area of a 2D assignment; a coordinate assignment gives its
	coordinates and size 0. */
QRectF areaRectangle2D(const KORVINA::Assignment & assignment, const KORVINA::Disc & disc);

#endif // KorReportFrameOutputAssignment2DHelperH
