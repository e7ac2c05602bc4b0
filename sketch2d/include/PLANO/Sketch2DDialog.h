#ifndef PLANO_Sketch2DDialogH
#define PLANO_Sketch2DDialogH

#include <vector>

#include <QDialog>

#include <PLANO/ConstructionViewSettings.h>

class QDialogButtonBox;
class QVBoxLayout;

namespace PLANO {

class ConstructionViewSetup2D;
class ItemVisibilityWidget;
class ToolBar;
class Widget2DView;

/*! The modal window with the 2D sketch of a construction and the visibility panel beside it.
	Callers set data, then settings, run it and read the settings back on OK. The report scale
	factors are not edited here; they pass through unchanged.
*/
class Sketch2DDialog : public QDialog {
	Q_OBJECT
public:
	explicit Sketch2DDialog(QWidget * parent = nullptr);
	~Sketch2DDialog() override;

	void setData(const ConstructionViewSetup2D & setup);
	/*! After setData(): properties, chains, styles, visibility states and report scale factors. */
	void setSettings(const ConstructionViewSettings & settings);
	/*! The sketch's current state, with the panel's visibility states and the kept factors. */
	ConstructionViewSettings settings() const;
	/*! Shows or hides the sketch's side panel; the tool bar stays. */
	void setSidePanelVisible(bool visible);

	std::vector<MeasurementChainInfo> measurementChains() const;
	SketchViewProperties viewProperties() const;
	MeasurementChainProperties measurementChainProperties() const;

	// form, reachable for tests
	QVBoxLayout *			m_verticalLayout;
	ToolBar *				m_toolBar;
	Widget2DView *			m_widgetView;
	QDialogButtonBox *		m_buttonBox;
	ItemVisibilityWidget *	m_visibilityWidget;

private:
	double	m_reportScaleFactor = 1.0;
	double	m_reportLabelScaleFactor = 4.5;
};

} // namespace PLANO

#endif // PLANO_Sketch2DDialogH
