#ifndef KorInterfaceEditDialogH
#define KorInterfaceEditDialogH

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

namespace KORVINA {
	class Interface;
}

namespace ZEK {
	class Parameter;
}

namespace Ui {
	class KorInterfaceEditDialog;
}

class KorInterfaceEditWidgetBase;

/*! Modal editor of one interface: name, type, surface properties and one page per interface
	type. Works on a copy that the caller owns; only the conversion to a detailed interface adds
	conditions to the project (through undo commands).
*/
class KorInterfaceEditDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorInterfaceEditDialog(QWidget * parent = nullptr);
	~KorInterfaceEditDialog() override;

	/*! Edits the interface (index in the project, -1 for a new one). On OK the dialog is stored
		into the interface and the result is true; otherwise the interface stays unchanged.
		\param copyOfStored True for a record not in the project that copies a stored one (a
			duplicate): it is judged and kept as the stored one, what the user leaves as shown
			stays exactly as it is. */
	bool edit(KORVINA::Interface & iface, int index, bool copyOfStored);
	bool edit(KORVINA::Interface & iface, int index) { return edit(iface, index, false); }

	/*! Fills all pages from the interface. */
	void populateUi(const KORVINA::Interface & iface);
	/*! Writes the dialog into the interface (cleared first, see the page contract). */
	void storeInterface(KORVINA::Interface & iface);
	/*! Checks name, angles and the page of the type; reports the first fault. */
	bool checkInput();

public slots:
	void accept() override;

protected:
	void resizeEvent(QResizeEvent * event) override;

private slots:
	void on_comboBoxType_currentIndexChanged(int index);
	void on_comboBoxOtherSideType_currentIndexChanged(int index);
	void on_pushButtonConvertToDetailed_clicked();

private:
	/*! The record as the solver reads it back from the project file, for its check. */
	static KORVINA::Interface judged(const KORVINA::Interface & record);
	/*! The interface as the project file writes it. */
	static std::string xmlText(const KORVINA::Interface & i);
	/*! The interface as OK stores it: a new one as the form holds it; a stored one as it was read
		when the form holds it as shown, else with what the user changed (also in another type or
		model: a field left as it shows the stored value keeps that value, and a stored parameter
		the new model or class of the same type does not take stays as stored). */
	KORVINA::Interface resultRecord();
	/*! True for records of one type and model. */
	static bool sameModel(const KORVINA::Interface & a, const KORVINA::Interface & b);
	/*! A number input of the form, the number of its text and whether the user typed it. */
	struct ShownNumber {
		const QWidget *	input = nullptr;
		double			number = 0;
		bool			typed = false;
	};
	std::vector<ShownNumber> shownNumbers() const;
	/*! True when the edited parameter holds what a field of the form holds when it shows the
		stored parameter and is left as it is, in that field's format (a typed field only when
		it holds its own text of the stored value). */
	static bool leftAsShown(const ZEK::Parameter & stored, const ZEK::Parameter & edited,
		const std::vector<ShownNumber> & shown);
	/*! The stored interface with what the user changed (edited against shown, both stored from the
		form, of one type and model; numbers are the form's number inputs). A parameter the form no
		longer writes (its process switched off) stays as stored. */
	static KORVINA::Interface keepingUntouched(const KORVINA::Interface & stored, const KORVINA::Interface & shown,
		const KORVINA::Interface & edited, const std::vector<ShownNumber> & numbers);
	/*! Marks the number inputs as showing a stored record's values (stored true) or a new one's,
		and lets them hold the values their texts show. */
	void holdShownValues(bool stored);
	/*! True unless the solver refuses the parameters of the interface OK would store; then names
		the field (an angle) and the reason. */
	bool checkResultRecord();
	/*! The interface type of the current type entry. */
	int currentType() const;
	/*! The page widget of the interface type (null for none). */
	KorInterfaceEditWidgetBase * pageWidget(int type) const;

	Ui::KorInterfaceEditDialog *	m_ui;
	/*! Stack page index of each interface type, and the reverse. */
	std::map<int, int>				m_typeToPage;
	std::map<int, int>				m_pageToType;
	/*! While edit() runs: the edited interface (not owned) and its project index. */
	KORVINA::Interface *			m_interface = nullptr;
	int								m_index = -1;
	/*! While edit() runs: true for a record as stored (in the project, or a copy of one). */
	bool							m_stored = false;
	/*! The form's record as edit() filled it in, and its project-file text. */
	std::unique_ptr<KORVINA::Interface>	m_shown;
	std::string						m_shownText;
};

#endif // KorInterfaceEditDialogH
