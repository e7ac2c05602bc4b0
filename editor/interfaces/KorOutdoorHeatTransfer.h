#ifndef KorOutdoorHeatTransferH
#define KorOutdoorHeatTransferH

#include <QString>

namespace KORVINA {
	class Interface;
}

namespace Panelo {
	class ValidatingLineEdit;
	class ValueInputComboBox;
}

/*! The heat exchange fields of an outdoor page: the convective coefficient h_c (a value box), the
	radiant one h_r and the effective one (a read-only field) that the solver's heat exchange takes.
	The numbers are those the fields hold, not their texts: a field left as it shows a number the
	page set holds that number in full (its text shows 6 or 15 digits), a typed field the number
	of its text. The effective coefficient is the one a run takes while h_c, h_r and the long-wave
	state are as shown (the stored total, else the outdoor model's own coefficient); once one of
	them changes it is h_c, plus h_r while long-wave exchange is not modelled on its own. */
class KorOutdoorHeatTransfer {
public:
	KorOutdoorHeatTransfer(Panelo::ValueInputComboBox * hc, Panelo::ValidatingLineEdit * hr,
		Panelo::ValidatingLineEdit * effective);

	/*! How a page without any stored coefficient shows its default total with long-wave exchange
		off: as h_c with h_r beside it (the user-data page), or split like a stored total (the
		ASHRAE 160 page: h_c 7, h_r 5). */
	enum class DefaultTotal { AsConvective, SplitToo };

	/*! Shows the coefficients of the interface; longWave is the state of the long-wave box. Only a
		stored total known: it is split into h_c and the default h_r so that the effective
		coefficient is the total. A stored h_c or h_r is shown as stored; the other one is what
		the total a run takes holds beside it (h_r only while long-wave exchange is off). */
	void populate(const KORVINA::Interface & iface, bool longWave, DefaultTotal defaultTotal);
	/*! Shows the effective coefficient for the long-wave state (see the class). */
	void update(bool longWave);
	/*! True when h_c, h_r or the long-wave state differ from what populate() showed. */
	bool changed(bool longWave) const;
	/*! Before the page's check: once the set changed (see changed()), a stored h_c or h_r that
		counts and is negative is judged by its field as a typed one, as the total is made of it. */
	void judgeWhenChanged(bool longWave);

	/*! The number h_c holds; 0 for a text that is no number. */
	double convective() const;
	/*! The number h_r holds; its last valid one for a text that is no valid number. */
	double radiant() const;
	/*! The effective coefficient the field shows. */
	double effective() const { return m_effective; }

private:
	Panelo::ValueInputComboBox *	m_hc;
	Panelo::ValidatingLineEdit *	m_hr;
	Panelo::ValidatingLineEdit *	m_effectiveEdit;
	/*! The numbers populate() showed and their texts. */
	double							m_shownHc = 0;
	QString							m_shownHcText;
	double							m_shownHr = 0;
	QString							m_shownHrText;
	/*! The long-wave state populate() showed with. */
	bool							m_shownLongWave = false;
	/*! The effective coefficient a run takes for the interface populate() showed. */
	double							m_runEffective = 0;
	double							m_effective = 0;
};

#endif // KorOutdoorHeatTransferH
