#ifndef KorReportOutput2DSketchPageWidgetH
#define KorReportOutput2DSketchPageWidgetH

#include <Panelo/ReportPreviewPageWidget.h>

namespace KORVINA {
	class Project;
}
namespace PLANO {
	class ConstructionViewSetup2D;
	class ConstructionViewSettings;
}

class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class KorReportBase;
class KorReportSettings;

/*! Page "Sketch settings" of the 2D assessment report preview: scale factors and options of the
	construction sketch (frame 4) and the options of the frost-assessment sketch (frame 10). */
class KorReportOutput2DSketchPageWidget : public Panelo::ReportPreviewPageWidget {
	Q_OBJECT
public:
	/*! The parent is the report preview. */
	KorReportOutput2DSketchPageWidget(QWidget * preview, KorReportBase * report, const KORVINA::Project * project);

	QWidget * constructionControls() const { return m_constructionControls; }
	QPushButton * constructionOptionsButton() const { return m_constructionOptions; }
	QDoubleSpinBox * scaleSpinBox() const { return m_scale; }
	QDoubleSpinBox * labelScaleSpinBox() const { return m_labelScale; }
	QGroupBox * frostGroupBox() const { return m_frostGroup; }
	QPushButton * frostOptionsButton() const { return m_frostOptions; }

protected:
	void showEvent(QShowEvent * event) override;

private slots:
	/*! Shows the stored scale factors and the controls of the activated frames. */
	void onSettingsChanged();
	void onConstructionSketchOptionsClicked();
	void onFrostSketchOptionsClicked();
	/*! Stores the scale factors of the construction sketch and lays the report out again. */
	void onSketchScaleChanged(double value);
	void onSketchLabelScaleChanged(double value);

private:
	/*! The sketch set-up of the project with the report's colours and the outputs' quantities. */
	PLANO::ConstructionViewSetup2D sketchSetup() const;
	/*! Runs the sketch options dialog; true with the accepted settings. */
	bool runSketchDialog(const PLANO::ConstructionViewSetup2D & setup, PLANO::ConstructionViewSettings & settings);
	/*! Shows the construction sketch's scale factors without announcing them. */
	void showScales(const PLANO::ConstructionViewSettings & settings);
	KorReportSettings * settings() const;

	KorReportBase *				m_report;
	const KORVINA::Project *	m_project;
	QWidget *					m_constructionControls;
	QPushButton *				m_constructionOptions;
	QDoubleSpinBox *			m_scale;
	QDoubleSpinBox *			m_labelScale;
	QGroupBox *					m_frostGroup;
	QPushButton *				m_frostOptions;
};

#endif // KorReportOutput2DSketchPageWidgetH
