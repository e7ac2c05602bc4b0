#ifndef KorReportFrameSwitchesPageWidgetH
#define KorReportFrameSwitchesPageWidgetH

#include <utility>
#include <vector>

#include <QString>

#include <Panelo/ReportPreviewPageWidget.h>

class QCheckBox;

/*! A preview page with one check box per frame of a report, each switching its frame on and off
	through the preview, above a stretch. */
class KorReportFrameSwitchesPageWidget : public Panelo::ReportPreviewPageWidget {
	Q_OBJECT
public:
	/*! The boxes (text, frame id) in the given order; the parent is the report preview. */
	KorReportFrameSwitchesPageWidget(QWidget * preview, const std::vector<std::pair<QString, int> > & frames);

	/*! The check boxes in the order given. */
	const std::vector<QCheckBox *> & checkBoxes() const { return m_checkBoxes; }

private:
	std::vector<QCheckBox *>	m_checkBoxes;
};

#endif // KorReportFrameSwitchesPageWidgetH
