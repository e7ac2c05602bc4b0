#ifndef KorReportFrameOutputs2DH
#define KorReportFrameOutputs2DH

#include <memory>
#include <vector>

#include <QCoreApplication>

#include <Panelo/Table.h>

#include <PLANO/Sketch2DData.h>

#include "KorReportFrameOutputsBase.h"

class KorReportBase;

/*! The outputs chapter of a 2D input report: the output grids, the outputs of the whole
	construction and one numbered section per assigned area with its location, a sketch with the
	area's outputs and their table. Sketch i belongs to area group i. */
class KorReportFrameOutputs2D : public KorReportFrameOutputsBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameOutputs2D)
public:
	KorReportFrameOutputs2D(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameOutputs2D() override;

	/*! The data of the sketches of the last layout, in sketch order. */
	const std::vector<PLANO::Sketch2DData> & sketchData() const { return m_sketchData; }
	const std::vector<std::unique_ptr<Panelo::Table> > & areaLocationTables() const { return m_areaTables; }

private:
	void clearAreaDetails() override;
	void addAreaDetails(std::size_t index, const OutputAssignmentGroup & group, QPaintDevice * device,
						double width) override;
	QString translate(const char * text) const override { return tr(text); }

	std::vector<std::unique_ptr<Panelo::Table> >	m_areaTables;
	std::vector<PLANO::Sketch2DData>				m_sketchData;
};

#endif // KorReportFrameOutputs2DH
