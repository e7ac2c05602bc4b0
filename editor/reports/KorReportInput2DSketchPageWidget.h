#ifndef KorReportInput2DSketchPageWidgetH
#define KorReportInput2DSketchPageWidgetH

#include <map>
#include <utility>

#include <Panelo/ReportPreviewPageWidget.h>
#include <PLANO/ConstructionViewSettings.h>
#include <PLANO/ConstructionViewSetup2D.h>

namespace KORVINA {
	class Project;
}

class KorReportBase;
class KorReportInput2D;
class KorReportSettings;
class QDoubleSpinBox;
class QGroupBox;
class QLayout;
class QPushButton;
class QVBoxLayout;

/*! Page "Sketch settings" of the 2D input report preview. It edits the stored options of the
	report's sketches: the scale and label scale of the construction sketch directly, and every
	sketch of an activated frame in the 2D sketch dialog, reached through one button per sketch.
	Changes are stored at once (and marked as a project change) and make the preview repaint.
*/
class KorReportInput2DSketchPageWidget : public Panelo::ReportPreviewPageWidget {
	Q_OBJECT
public:
	/*! Sketch key: frame id and sketch number. */
	typedef std::pair<int, int> SketchKey;

	/*! The parent must be the report's Panelo::ReportPreview; report and project may be null,
		then the page shows its widgets and does nothing. */
	KorReportInput2DSketchPageWidget(QWidget * parent, KorReportBase * report, const KORVINA::Project * project);

	/*! The options of a sketch: the stored ones, else the defaults the frame uses for it. */
	PLANO::ConstructionViewSettings sketchSettings(int frameId, int number) const;
	/*! The set-up the sketch dialog of a sketch shows: the project's, with the colours of
		everything but the sketch's subject greyed. */
	PLANO::ConstructionViewSetup2D dialogSetup(int frameId, int number) const;

	QDoubleSpinBox * scaleBox() const { return m_scale; }
	QDoubleSpinBox * labelScaleBox() const { return m_labelScale; }
	QGroupBox * constructionGroup() const { return m_constructionGroup; }
	QPushButton * sketchOptionsButton() const { return m_sketchOptions; }
	/*! The group box of a frame id (5, 6, 7, 8, 15); null for other ids. */
	QGroupBox * groupBox(int frameId) const;
	/*! The sketch buttons currently shown. */
	const std::map<QPushButton *, SketchKey> & sketchButtons() const { return m_sketchButtons; }

public slots:
	void onSettingsChanged();
	void onOpenConstructionSketchDialog();
	void onSketchScaleChanged(double value);
	void onSketchLabelScaleChanged(double value);
	void onDynamicSketchButtonClicked();

protected:
	void showEvent(QShowEvent * event) override;

private:
	KorReportSettings * korSettings() const;
	void openSketchDialog(int frameId, int number);
	/*! The project's sketch set-up with the report's colours and the output labels. */
	PLANO::ConstructionViewSetup2D sketchSetup() const;
	void updateSketchButtons();
	void updateGroupVisibility();
	/*! The layout of a frame id's group box; null for other ids. */
	QVBoxLayout * groupLayout(int frameId) const;
	/*! Deletes every widget and nested layout of the layout. */
	static void clearLayout(QLayout * layout);

	KorReportInput2D *					m_report;
	const KORVINA::Project *			m_project;
	QDoubleSpinBox *					m_scale;
	QDoubleSpinBox *					m_labelScale;
	QGroupBox *							m_constructionGroup;
	QPushButton *						m_sketchOptions;
	QGroupBox *							m_interfacesGroup;
	QVBoxLayout *						m_interfacesLayout;
	QGroupBox *							m_contactConditionsGroup;
	QVBoxLayout *						m_contactConditionsLayout;
	QGroupBox *							m_initialConditionsGroup;
	QVBoxLayout *						m_initialConditionsLayout;
	QGroupBox *							m_sourcesGroup;
	QVBoxLayout *						m_sourcesLayout;
	QGroupBox *							m_outputsGroup;
	QVBoxLayout *						m_outputsLayout;
	std::map<QPushButton *, SketchKey>	m_sketchButtons;
};

#endif // KorReportInput2DSketchPageWidgetH
