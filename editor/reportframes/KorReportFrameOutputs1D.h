#ifndef KorReportFrameOutputs1DH
#define KorReportFrameOutputs1DH

#include <memory>
#include <vector>

#include <QCoreApplication>

#include <Panelo/Table.h>

#include "KorReportFrameConstructionView1DHelper.h"
#include "KorReportFrameOutputsBase.h"

class KorReportBase;

/*! The outputs chapter of a 1D input report: the output grids, the outputs of the whole
	construction and one numbered section per assigned area with its position, the construction
	with the area marked and its outputs. */
class KorReportFrameOutputs1D : public KorReportFrameOutputsBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameOutputs1D)
public:
	KorReportFrameOutputs1D(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameOutputs1D() override;

	const std::vector<std::unique_ptr<Panelo::Table> > & areaPositionTables() const { return m_areaTables; }
	const std::vector<std::unique_ptr<KorReportFrameConstructionView1DHelper> > & areaViewHelpers() const {
		return m_areaViews;
	}

private:
	void clearAreaDetails() override;
	void addAreaDetails(std::size_t index, const OutputAssignmentGroup & group, QPaintDevice * device,
						double width) override;
	QString translate(const char * text) const override { return tr(text); }

	std::vector<std::unique_ptr<Panelo::Table> >							m_areaTables;
	std::vector<std::unique_ptr<KorReportFrameConstructionView1DHelper> >	m_areaViews;
};

#endif // KorReportFrameOutputs1DH
