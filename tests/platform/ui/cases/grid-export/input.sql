CREATE TABLE tbExport (Nr LONG, Name VARCHAR(50), Preis CURRENCY, Menge DOUBLE, Datum DATETIME, Zeit DATETIME, Aktiv BIT, Notiz MEMO);
INSERT INTO tbExport VALUES (1, 'Müller "Bio"; Äpfel', 1234.5, 2.5, '2024-03-05', '14:05:09', -1, 'Zeile 1
Zeile 2');
INSERT INTO tbExport VALUES (2, 'Tab	getrennt', 0.1, 1000000, '2023-12-31 08:30:00', '00:00:01', 0, NULL);
INSERT INTO tbExport VALUES (3, '€ & <Straße>', -7, 0.333333333333333333, NULL, NULL, 0, 'x''y');
