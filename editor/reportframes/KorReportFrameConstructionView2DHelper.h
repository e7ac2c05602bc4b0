#ifndef KorReportFrameConstructionView2DHelperH
#define KorReportFrameConstructionView2DHelperH

#include <QCoreApplication>

#include <Panelo/TextFrame.h>
#include <PLANO/Sketch2DData.h>

namespace Panelo {
	class ReportFrameBase;
}

class KorReportBase;
class QPaintDevice;
class QTextDocument;

/*! Puts one 2D sketch of the report's construction with its caption into a frame. The sketch
	options are those stored for (frame type of the frame, sketch number). */
class KorReportFrameConstructionView2DHelper {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameConstructionView2DHelper)
public:
	KorReportFrameConstructionView2DHelper(KorReportBase * report, QTextDocument * textDocument, int sketchNumber);

	int sketchNumber() const { return m_sketchNumber; }

	/*! Adds the sketch and its caption; the frame must be a KorReportFrameBase whose frame type is set. */
	void addConstructionView(Panelo::ReportFrameBase * frame, QPaintDevice * device, double width, bool splitAfter);

	const PLANO::Sketch2DData & sketchData() const { return m_sketchData; }
	const Panelo::TextFrame & caption() const { return m_caption; }

private:
	KorReportBase *			m_report;
	QTextDocument *			m_textDocument;
	PLANO::Sketch2DData		m_sketchData;
	int						m_sketchNumber;
	Panelo::TextFrame		m_caption;
};

#endif // KorReportFrameConstructionView2DHelperH
