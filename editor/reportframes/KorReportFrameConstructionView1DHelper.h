#ifndef KorReportFrameConstructionView1DHelperH
#define KorReportFrameConstructionView1DHelperH

#include <string>

#include <QCoreApplication>
#include <QVector>

#include <Panelo/ConstructionViewData.h>

namespace KORVINA {
	class Interface;
}

namespace Panelo {
	class ReportFrameBase;
}

class KorReportBase;
class QPaintDevice;
class QTextDocument;

/*! Puts the drawing of the report's 1D construction (its layers and the texts of both sides) into
	a frame. Line markers, a marked range and the view flags are set by the frame before the drawing
	is added. A helper serves one build of its frame: every addConstructionView appends the layers.
*/
class KorReportFrameConstructionView1DHelper {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameConstructionView1DHelper)
public:
	KorReportFrameConstructionView1DHelper(KorReportBase * report, QTextDocument * textDocument);

	/*! Bit 0 dimension chain, bit 1 layer names, bit 2 side texts (default 7). */
	void setViewFlags(int flags) { m_viewData.flags = flags; }
	/*! A band drawn over the construction (drawn for 0 <= from < to, in m from the first side). */
	void setMarkedRange(const Panelo::ConstructionMarkedArea & range) { m_viewData.markedArea = range; }
	/*! Lines across the construction at positions in m from the first side. */
	void setLineMarkers(const QVector<Panelo::ConstructionMark> & markers) { m_viewData.marks = markers; }

	/*! Fills the view data from the report's project and adds the drawing to the frame, with one
		spacing unit after it. */
	void addConstructionView(Panelo::ReportFrameBase * frame, QPaintDevice * device, double width, bool splitAfter);

	/*! The side text that an interface on that side stands for; GroundContact keeps the current text. */
	static QString sideText(const KORVINA::Interface & iface, const QString & currentText);

	const Panelo::ConstructionViewData & viewData() const { return m_viewData; }
	const std::string & leftInterfaceName() const { return m_leftInterfaceName; }
	const std::string & rightInterfaceName() const { return m_rightInterfaceName; }

private:
	KorReportBase *					m_report;
	QTextDocument *					m_textDocument;
	std::string						m_leftInterfaceName;
	std::string						m_rightInterfaceName;
	Panelo::ConstructionViewData	m_viewData;
};

#endif // KorReportFrameConstructionView1DHelperH
