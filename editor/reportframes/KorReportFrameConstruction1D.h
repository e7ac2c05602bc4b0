#ifndef KorReportFrameConstruction1DH
#define KorReportFrameConstruction1DH

#include <memory>

#include <QCoreApplication>
#include <QStringList>

#include <Panelo/ReportFrameBase.h>
#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>

#include "KorReportFrameConstructionView1DHelper.h"

class KorReportBase;

/*! Describes a 1D construction: drawing, interfaces on both sides, location, materials and the
	thermal resistance and U-value. */
class KorReportFrameConstruction1D : public Panelo::ReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameConstruction1D)
public:
	KorReportFrameConstruction1D(KorReportBase * report, QTextDocument * textDocument);

	/*! Builds the items anew (the items of an earlier layout are dropped first). */
	void update(QPaintDevice * device, double width) override;

	/*! Surface resistance cell: "Not defined" unless it is below 10 m2K/W. */
	static QString surfaceResistanceText(double resistance);
	/*! U-value cell for the layers' resistance and the two surface resistances. */
	static QString uValueText(double layersResistance, double surfaceResistance1, double surfaceResistance2);

	const Panelo::Table & interfacesTable() const { return m_interfacesTable; }
	const Panelo::Table & locationTable() const { return m_locationTable; }
	const Panelo::Table & materialsTable() const { return m_materialsTable; }
	const Panelo::Table & thermalTable() const { return m_thermalTable; }

private:
	void fillInterfacesTable(double width);
	void fillThermalTable(double width);
	/*! One line for each layer whose thermal conductivity is unknown, naming the layer and why. */
	QStringList unknownConductivityLayers() const;

	KorReportBase *											m_korReport;
	Panelo::TextFrame										m_sketchTitle;
	std::unique_ptr<KorReportFrameConstructionView1DHelper>	m_viewHelper;
	Panelo::TextFrame										m_interfacesTitle;
	Panelo::Table											m_interfacesTable;
	Panelo::TextFrame										m_locationTitle;
	Panelo::Table											m_locationTable;
	Panelo::TextFrame										m_materialsTitle;
	Panelo::Table											m_materialsTable;
	Panelo::TextFrame										m_thermalTitle;
	Panelo::Table											m_thermalTable;
	/*! Names the layers that leave the thermal resistance undefined. */
	Panelo::TextFrame										m_thermalNote;
};

#endif // KorReportFrameConstruction1DH
