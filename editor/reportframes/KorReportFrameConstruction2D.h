#ifndef KorReportFrameConstruction2DH
#define KorReportFrameConstruction2DH

#include <memory>

#include <QCoreApplication>

#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>

#include "KorReportFrameBase.h"
#include "KorReportFrameConstructionView2DHelper.h"

class KorReportBase;

/*! Describes a 2D construction: the sketch with its caption, the materials, every interface of
	the project and the location. */
class KorReportFrameConstruction2D : public KorReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameConstruction2D)
public:
	KorReportFrameConstruction2D(KorReportBase * report, QTextDocument * textDocument);

	/*! Builds the items anew (the items of an earlier layout are dropped first). */
	void update(QPaintDevice * device, double width) override;
	/*! The frame draws exactly one sketch. */
	int numberOfSketches() const override { return 1; }

	const Panelo::Table & interfacesTable() const { return m_interfacesTable; }
	const Panelo::Table & locationTable() const { return m_locationTable; }
	const Panelo::Table & materialsTable() const { return m_materialsTable; }
	const KorReportFrameConstructionView2DHelper & sketchHelper() const { return *m_sketchHelper; }

private:
	void fillInterfacesTable(double width);

	KorReportBase *											m_korReport;
	Panelo::TextFrame										m_sketchTitle;
	std::unique_ptr<KorReportFrameConstructionView2DHelper>	m_sketchHelper;
	Panelo::TextFrame										m_interfacesTitle;
	Panelo::Table											m_interfacesTable;
	Panelo::TextFrame										m_locationTitle;
	Panelo::Table											m_locationTable;
	Panelo::TextFrame										m_materialsTitle;
	Panelo::Table											m_materialsTable;
};

#endif // KorReportFrameConstruction2DH
