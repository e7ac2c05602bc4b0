#ifndef WTXGUI_ZoomingTableViewH
#define WTXGUI_ZoomingTableViewH

#include <QTableView>

namespace WTXGUI {

/*! A table view for climate tables: Ctrl + wheel scales the font, Ctrl + arrow keys jump to the
	table's edges (with Shift extending the selection), copy and paste use tab-separated text.
	The paste checks the whole text before anything changes; its model must be a
	ClimateDataTableModel.
*/
class ZoomingTableView : public QTableView {
	Q_OBJECT
public:
	explicit ZoomingTableView(QWidget * parent = nullptr);

	/*! Copies the selected block as tab-separated lines, optionally with a header line. */
	void copySelection(bool withHeader);
	/*! Pastes tab-separated text from the clipboard at the selection. */
	void pasteFromClipboard();
	/*! Fits columns and rows to the current font. */
	void resizeColumnsToFont();

	/*! Pastes the text at the selection; false (and a message box) when it is refused. */
	bool pasteText(const QString & text);

protected:
	void wheelEvent(QWheelEvent * event) override;
	void keyPressEvent(QKeyEvent * event) override;
};

} // namespace WTXGUI

#endif // WTXGUI_ZoomingTableViewH
