#ifndef LayerTableItemDelegateH
#define LayerTableItemDelegateH

#include <vector>

#include <QItemDelegate>

#include <KORVINA/MaterialReference.h>

#include "KorWizardSeed.h"

/*! Editors of the layer table of the wizard's geometry page: a validating number edit for the
	thickness (column 0) and a combo box of the material references (column 1). Row i edits layer i.
	A thickness text the layer does not take (no number, out of the layer rule, more decimals than
	the table shows, empty) is never written: the editor stays open with the text and its reason,
	and the wizard's Next and Finish are held back while it shows it.
*/
class LayerTableItemDelegate : public QItemDelegate {
	Q_OBJECT
public:
	/*! Thickness in m an imported layer of no thickness takes: zero-width cells break the grid. */
	static constexpr double MIN_THICKNESS = 0.001;
	/*! Thinnest layer in m that can be typed: the solver's smallest cell width, as for the
		layers that imports take over and the construction's width fields. */
	static double minimumThickness();
	/*! Thickest layer in m, as for the layers that imports take over: a thicker one is a typing
		slip (a wall of millions of elements), not a construction layer. */
	static constexpr double MAX_THICKNESS = 10;

	/*! True for a thickness (m) a layer may take: finite, >= minimumThickness() and <= MAX_THICKNESS. */
	static bool isValidThickness(double thickness);

	/*! Most decimals the thickness editor shows. */
	static const int MAX_DECIMALS = 6;

	/*! The thickness as the table shows it: with three decimals, or with as many more (up to
		MAX_DECIMALS) as a thinner layer needs to be shown as it is. */
	static QString thicknessText(double thickness);
	/*! The decimals that thicknessText() uses for the thickness. */
	static int decimals(double thickness);

	/*! Why a typed thickness text is not taken (empty, no number, out of the layer rule, more
		decimals than MAX_DECIMALS); empty for a text the layer takes. */
	static QString refusal(const QString & text);
	/*! The layer rule as the thickness editor's tip states it. */
	static QString rule();

	/*! Both lists are owned by the page and outlive the delegate. */
	LayerTableItemDelegate(const std::vector<KORVINA::MaterialReference> * materials,
						   std::vector<KorWizardSeedLayer> * layers, QObject * parent);

	QWidget * createEditor(QWidget * parent, const QStyleOptionViewItem & option,
						   const QModelIndex & index) const override;
	void setEditorData(QWidget * editor, const QModelIndex & index) const override;
	void setModelData(QWidget * editor, QAbstractItemModel * model, const QModelIndex & index) const override;

protected:
	/*! Enter and Tab with a refused thickness text keep the editor open and show the reason. */
	bool eventFilter(QObject * watched, QEvent * event) override;

private:
	const std::vector<KORVINA::MaterialReference> *	m_materials;
	std::vector<KorWizardSeedLayer> *				m_layers;
};

#endif // LayerTableItemDelegateH
