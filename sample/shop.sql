-- The sample database: a small tea and coffee merchant. The sqlite3 shell turns this script into SHOP.sqlite.

BEGIN;

CREATE TABLE CUSTOMERS (
    ID           NUMBER(6) PRIMARY KEY,
    NAME         VARCHAR2(40) NOT NULL,
    CITY         VARCHAR2(30),
    COUNTRY      CHAR(2),
    EMAIL        VARCHAR2(40),
    CREDIT_LIMIT NUMBER(10,2),
    SINCE        DATE
);

INSERT INTO CUSTOMERS VALUES
    (1,  'Harbour Tea Rooms',     'Bristol',   'GB', 'orders@harbour.example',  5000,    '2019-03-14 00:00:00'),
    (2,  'Café Lumière',          'Lyon',      'FR', 'bonjour@lumiere.example', 7500,    '2019-09-02 00:00:00'),
    (3,  'Müller & Söhne',        'Zürich',    'CH', 'einkauf@mueller.example', 12000,   '2020-01-20 00:00:00'),
    (4,  'O''Brien''s Pantry',    'Dublin',    'IE', NULL,                      2500.50, '2020-06-08 00:00:00'),
    (5,  'Padaria São João',      'São Paulo', 'BR', 'compras@saojoao.example', 4000,    '2021-02-11 00:00:00'),
    (6,  'Kawiarnia Żuraw',       'Gdańsk',    'PL', 'biuro@zuraw.example',     NULL,    '2021-10-27 00:00:00'),
    (7,  'Καφενείο Ελιά',         'Αθήνα',     'GR', 'info@elia.example',       3200,    '2022-04-05 00:00:00'),
    (8,  'Чайна Липа',            'София',     'BG', 'chai@lipa.example',       1800,    '2022-08-19 00:00:00'),
    (9,  'The "Daily Grind"',     'Toronto',   'CA', 'hello@grind.example',     6400.75, '2023-01-30 00:00:00'),
    (10, 'Nørgaard, Berg og Co.', 'Tromsø',    'NO', NULL,                      NULL,    NULL);

-- A picture is a PNG swatch in the colour of the product's label.
CREATE TABLE PRODUCTS (
    ID          NUMBER(6) PRIMARY KEY,
    NAME        VARCHAR2(40) NOT NULL,
    CATEGORY    VARCHAR2(20) NOT NULL,
    PRICE       NUMBER(8,2) NOT NULL,
    IN_STOCK    NUMBER(6) NOT NULL,
    DESCRIPTION CLOB,
    PICTURE     BLOB
);

INSERT INTO PRODUCTS VALUES
    (1, 'Darjeeling First Flush', 'Tea', 18.50, 120, 'Light and floral, picked in March.',
     X'89504E470D0A1A0A0000000D494844520000002000000020010300000049B4E8B700000003504C5445D9A441EE923B8E0000000C4944415478DA636018DC000000A000018EFBB1B40000000049454E44AE426082'),
    (2, 'Sencha Uji', 'Tea', 14.90, 85, 'Steamed green tea. Brew at 70 °C.',
     X'89504E470D0A1A0A0000000D494844520000002000000020010300000049B4E8B700000003504C54456A994ED3DD2EE80000000C4944415478DA636018DC000000A000018EFBB1B40000000049454E44AE426082'),
    (3, 'Rooibos Vanilla', 'Tea', 7.25, 240, NULL, NULL),
    (4, 'Yirgacheffe', 'Coffee', 21.75, 64, 'Washed arabica.' || char(10) || 'Notes of jasmine and lemon.',
     X'89504E470D0A1A0A0000000D494844520000002000000020010300000049B4E8B700000003504C54456F4E3732B676430000000C4944415478DA636018DC000000A000018EFBB1B40000000049454E44AE426082'),
    (5, 'Tarrazú Reserve', 'Coffee', 19.40, 0, 'Medium roast, whole beans.', NULL),
    (6, 'Espresso Crème', 'Coffee', 12.99, 310, 'Our house blend.', NULL),
    (7, 'Cast-Iron Teapot', 'Equipment', 46, 18, 'Holds 0.8 l; enamelled inside.',
     X'89504E470D0A1A0A0000000D494844520000002000000020010300000049B4E8B700000003504C544533415C0AE805880000000C4944415478DA636018DC000000A000018EFBB1B40000000049454E44AE426082'),
    (8, 'Hand Grinder', 'Equipment', 64.95, 27, NULL, NULL);

CREATE TABLE ORDERS (
    ID          NUMBER(10) PRIMARY KEY,
    CUSTOMER_ID NUMBER(6) NOT NULL REFERENCES CUSTOMERS,
    ORDERED     DATE NOT NULL,
    SHIPPED     TIMESTAMP(3),
    STATUS      VARCHAR2(10) NOT NULL,
    NOTE        VARCHAR2(80)
);

INSERT INTO ORDERS VALUES
    (1001, 1, '2024-01-08 09:15:00', '2024-01-09 14:02:11.250', 'Delivered', 'Leave at the back door'),
    (1002, 3, '2024-01-17 11:42:30', '2024-01-19 08:30:45.118', 'Delivered', NULL),
    (1003, 2, '2024-02-02 16:05:12', '2024-02-05 10:12:03.904', 'Delivered', 'Livraison avant midi, s''il vous plaît'),
    (1004, 5, '2024-02-29 08:20:00', '2024-03-01 17:45:59.031', 'Delivered', NULL),
    (1005, 9, '2024-03-12 13:37:48', NULL,                      'Cancelled', 'Ordered twice'),
    (1006, 9, '2024-03-12 13:39:05', '2024-03-13 09:01:27.660', 'Delivered', 'Mark the box "fragile"'),
    (1007, 7, '2024-04-03 10:10:10', '2024-04-08 12:24:36.487', 'Delivered', NULL),
    (1008, 4, '2024-04-22 15:55:21', '2024-04-23 11:11:52.775', 'Delivered', 'Gift wrap, €5 agreed'),
    (1009, 6, '2024-05-14 07:48:09', '2024-05-16 16:40:08.302', 'Shipped',   NULL),
    (1010, 1, '2024-05-27 12:00:00', '2024-05-28 09:26:14.519', 'Shipped',   NULL),
    (1011, 8, '2024-06-04 18:31:44', NULL,                      'Open',      'Waits for the new harvest'),
    (1012, 3, '2024-06-10 09:03:57', NULL,                      'Open',      NULL);

CREATE TABLE ORDER_ITEMS (
    ORDER_ID   NUMBER(10) NOT NULL REFERENCES ORDERS,
    PRODUCT_ID NUMBER(6) NOT NULL REFERENCES PRODUCTS,
    QUANTITY   NUMBER(6) NOT NULL,
    UNIT_PRICE NUMBER(8,2) NOT NULL,
    PRIMARY KEY (ORDER_ID, PRODUCT_ID)
);

INSERT INTO ORDER_ITEMS VALUES
    (1001, 1, 12, 18.50), (1001, 3, 20, 7.25),  (1001, 7, 2, 46),
    (1002, 4, 30, 20.65), (1002, 6, 48, 12.35),
    (1003, 6, 24, 12.99), (1003, 8, 1, 64.95),
    (1004, 5, 16, 19.40),
    (1005, 4, 10, 21.75),
    (1006, 4, 10, 21.75), (1006, 8, 3, 64.95),
    (1007, 2, 6, 14.90),  (1007, 6, 18, 12.99),
    (1008, 1, 4, 18.50),  (1008, 7, 1, 46),
    (1009, 3, 15, 7.25),  (1009, 5, 8, 19.40),
    (1010, 1, 18, 17.60), (1010, 2, 10, 14.90),
    (1011, 2, 25, 14.15),
    (1012, 4, 36, 20.65), (1012, 6, 60, 12.35);

CREATE VIEW ORDER_TOTALS AS
    SELECT o.ID AS ORDER_ID, c.NAME AS CUSTOMER, o.ORDERED, o.STATUS,
           count(*) AS ITEMS, round(sum(i.QUANTITY * i.UNIT_PRICE), 2) AS TOTAL
    FROM ORDERS o
    JOIN CUSTOMERS c ON c.ID = o.CUSTOMER_ID
    JOIN ORDER_ITEMS i ON i.ORDER_ID = o.ID
    GROUP BY o.ID, c.NAME, o.ORDERED, o.STATUS;

COMMIT;
