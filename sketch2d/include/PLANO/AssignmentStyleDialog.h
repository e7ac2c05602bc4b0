#ifndef PLANO_AssignmentStyleDialogH
#define PLANO_AssignmentStyleDialogH

#include <map>

#include <QDialog>
#include <QList>
#include <QStringList>

#include <PLANO/AreaStyle.h>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace Panelo {
class ColorButton;
}

namespace PLANO {

/*! Edits the area styles of outputs, field conditions and initial conditions: colour, alpha, brush
	and visibility per definition name, for several names at once when selected together.
*/
class AssignmentStyleDialog : public QDialog {
	Q_OBJECT
public:
	explicit AssignmentStyleDialog(QWidget * parent = nullptr);

	/*! Current styles and defaults (colour of the map or yellow, alpha 120, brush 12, visible) of
		the field conditions; names without a style get the default. */
	void setFieldConditionStyles(const QStringList & names, const std::map<QString, QColor> & colors,
								 const std::map<QString, AreaStyle> & styles);
	void setInitialConditionStyles(const QStringList & names, const std::map<QString, QColor> & colors,
								   const std::map<QString, AreaStyle> & styles);
	/*! As above; the items also show the quantity and unit of each output. */
	void setOutputStyles(const QStringList & names, const std::map<QString, QString> & quantities,
						 const std::map<QString, QString> & units, const std::map<QString, QColor> & colors,
						 const std::map<QString, AreaStyle> & styles);

	const std::map<QString, AreaStyle> & fieldConditionStyles() const { return m_currentStyles[FieldConditions]; }
	const std::map<QString, AreaStyle> & initialConditionStyles() const { return m_currentStyles[InitialConditions]; }
	const std::map<QString, AreaStyle> & outputStyles() const { return m_currentStyles[Outputs]; }

	// widgets reachable for tests and owners
	QTabWidget *			m_tabWidget;
	QTreeWidget *			m_trees[3];
	QPushButton *			m_selectAll;
	QPushButton *			m_deselectAll;
	QPushButton *			m_resetDefaults;
	Panelo::ColorButton *	m_colorButton;
	QSpinBox *				m_alpha;
	QComboBox *				m_brush;
	QCheckBox *				m_visible;
	QGroupBox *				m_multiSelection;
	QCheckBox *				m_applyColor;
	QCheckBox *				m_applyAlpha;
	QCheckBox *				m_applyBrush;
	QCheckBox *				m_applyVisible;

	/*! Tab (and tree) indices. */
	enum Kind { Outputs = 0, FieldConditions = 1, InitialConditions = 2 };

private slots:
	void onTabChanged(int idx);
	void onSelectionChanged();
	void onColorChanged();
	void onAlphaChanged(int value);
	void onBrushChanged(int index);
	void onVisibleChanged(int state);
	void onItemDoubleClicked(QTreeWidgetItem * item, int column);
	void onSelectAll();
	void onSelectNone();
	void onResetDefaults();

private:
	void setStyles(Kind kind, const QStringList & names, const std::map<QString, QColor> & colors,
				   const std::map<QString, AreaStyle> & styles, const std::map<QString, QString> * quantities,
				   const std::map<QString, QString> * units);
	QTreeWidget * currentTree() const;
	QList<QTreeWidgetItem *> workingItems() const;
	QTreeWidgetItem * currentItem() const;
	void updateEditors();
	void applyEditors();
	/*! Background and font of the item from its style. */
	static void styleItem(QTreeWidgetItem * item, const AreaStyle & style);

	QList<QTreeWidgetItem *>		m_rememberedSelection;
	std::map<QString, AreaStyle>	m_currentStyles[3];
	std::map<QString, AreaStyle>	m_defaultStyles[3];
};

} // namespace PLANO

#endif // PLANO_AssignmentStyleDialogH
