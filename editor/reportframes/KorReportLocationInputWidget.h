#ifndef KorReportLocationInputWidgetH
#define KorReportLocationInputWidgetH

#include <Panelo/ReportPreviewPageWidget.h>

namespace Ui {
	class KorReportLocationInputWidget;
}

/*! Page "Input data" of the location climate report preview: switches the report's four frames. */
class KorReportLocationInputWidget : public Panelo::ReportPreviewPageWidget {
	Q_OBJECT
public:
	/*! parent must be the report's Panelo::ReportPreview, which keeps the boxes in step with the
		activated frames of the report settings. */
	explicit KorReportLocationInputWidget(QWidget * parent);
	~KorReportLocationInputWidget() override;

private:
	Ui::KorReportLocationInputWidget *	m_ui;
};

#endif // KorReportLocationInputWidgetH
