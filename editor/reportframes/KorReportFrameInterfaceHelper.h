#ifndef KorReportFrameInterfaceHelperH
#define KorReportFrameInterfaceHelperH

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QString>

namespace GRAFO {
	class ReportFrameItemTimeLineDataChart;
}
namespace KORVINA {
	class Interface;
}
namespace Panelo {
	class ReportFrameBase;
	class Table;
	class TextFrame;
}
namespace ZEK {
	class Parameter;
	class Path;
}

class KorReportBase;
class KorReportFrameBoundaryConditionHelper;
class KorReportFrameClimateConditionHelper;
class QPaintDevice;
class QTextDocument;

/*! Writes the description of one interface into a frame of the input reports: the standard
	climate model of an engineering interface (indoor, outdoor, ground with its temperature
	preview), the header and the used boundary and climate conditions of a detailed interface, or
	the co-simulation settings of an external one.

	The helper owns every table and text frame the appended items draw, so it must outlive the
	frame's items; the owning frames keep it as long as the frame. It can describe one interface
	after the other: each call reshapes the tables it uses.
*/
class KorReportFrameInterfaceHelper {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameInterfaceHelper)
public:
	KorReportFrameInterfaceHelper(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameInterfaceHelper();

	KorReportFrameInterfaceHelper(const KorReportFrameInterfaceHelper &) = delete;
	KorReportFrameInterfaceHelper & operator=(const KorReportFrameInterfaceHelper &) = delete;

	/*! Appends the description of the interface to the frame. An unknown interface type or
		climate model adds nothing. splitAfter goes to the last item of most descriptions.
	*/
	void addInterface(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame, QPaintDevice * device,
					  double width, bool splitAfter);

	/*! Deletes the boundary- and climate-condition helpers of the last detailed description. */
	void clearConditionHelpers();

	/*! The parameter's value in the unit of that name; defaultValue when the parameter is not set;
		the stored base-unit value when the conversion fails. */
	static double parameterValueOr(const ZEK::Parameter & para, const std::string & unitName, double defaultValue);

private:
	void addIndoorInterface(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame, QPaintDevice * device,
							double width, bool splitAfter);
	void addOutdoorInterface(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame, QPaintDevice * device,
							 double width, bool splitAfter);
	void addGroundInterface(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame, QPaintDevice * device,
							double width, bool splitAfter);
	void addDetailedInterface(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame, QPaintDevice * device,
							  double width);
	void addExternalInterface(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame, QPaintDevice * device,
							  double width, bool splitAfter);

	/*! The standard table of the DIN indoor models and of user indoor data: temperature in C,
		relative humidity in %, heat and vapour exchange coefficient. */
	void fillStandardTable(const QString & heading, double temperatureC, double relHumPercent, double heatCoefficient,
						   double vaporCoefficient, double width);
	/*! The ASHRAE 160 intermediate model's table. */
	void fillASHRAE160IntermediateTable(const KORVINA::Interface & iface, double width);

	/*! The surface-properties table in the second table: orientation, inclination, location line. */
	void fillSurfacePropertiesTable(const KORVINA::Interface & iface, double width);
	/*! "Climate: <file>" for the report project's location climate file, else "No location climate set". */
	QString locationLine() const;

	/*! Appends the liquid-transport table when UseGroundLiquidTransport is on. */
	void addLiquidTransportTable(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame, QPaintDevice * device,
								 double width, bool splitAfter);
	/*! Appends the chart of the DIN 4108-3 critical ground temperature over one year, or the
		message table when the curve cannot be computed. */
	void addCriticalGroundPreview(Panelo::ReportFrameBase * frame, QPaintDevice * device, double width, bool splitAfter);
	/*! Appends the chart of the location's air temperature and the ground temperature that the
		WTA 6.2-2025 model generates from it, or the message table with the reason. */
	void addWTA2025GroundPreview(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame, QPaintDevice * device,
								 double width, bool splitAfter);
	/*! The chart of the WTA 6.2-2025 preview for the location climate file; null with the reason
		set when there is nothing to draw. Throws when reading or generating fails. */
	std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> groundPreviewChart(const KORVINA::Interface & iface,
		const ZEK::Path & climateFile, QPaintDevice * device, double width, bool splitAfter, QString & reason);
	/*! Appends the one-line message table. */
	void addMessageTable(const QString & message, Panelo::ReportFrameBase * frame, QPaintDevice * device, double width,
						 bool splitAfter);

	/*! Clears the table and gives it the report's table format with one header row and, unless
		the list is empty, the column widths. */
	void shapeTable(Panelo::Table & table, int columns, int rows, double width,
					const std::vector<double> & columnWidths = std::vector<double>{65, 35}) const;
	/*! Writes a centred heading into (0,0), merged over the columns when asked. */
	static void setHeading(Panelo::Table & table, const QString & text, bool merged);
	/*! Appends a table item; space after one spacing unit, before 0. */
	void addTableItem(Panelo::Table * table, Panelo::ReportFrameBase * frame, QPaintDevice * device, double width,
					  bool splitAfter) const;
	/*! The spacing unit: the descent of a level-1 heading line. */
	double spacing() const;

	KorReportBase *			m_report;
	QTextDocument *			m_textDocument;
	/*! Carries the model table of every description. */
	Panelo::Table *			m_mainTable;
	/*! Surface properties, detailed header or co-simulation inputs. */
	Panelo::Table *			m_secondTable;
	Panelo::Table *			m_liquidTransportTable;
	/*! The "chart not available" line of the ground previews. */
	Panelo::Table *			m_messageTable;
	Panelo::TextFrame *		m_boundaryConditionHeading;
	Panelo::TextFrame *		m_climateConditionHeading;
	/*! Owned; one per described boundary condition of a detailed interface. */
	std::vector<KorReportFrameBoundaryConditionHelper *>	m_boundaryConditionHelpers;
	/*! Owned; one per described climate condition of a detailed interface. */
	std::vector<KorReportFrameClimateConditionHelper *>		m_climateConditionHelpers;
};

#endif // KorReportFrameInterfaceHelperH
