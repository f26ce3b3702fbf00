-- Fills the play log's database with :count installations as the server would have stored them: an
-- anonymous user, a session, and a "StageClear" record owned by that user, a day old, with up to
-- 40 stage events. Seeded rows have ids of their own (S…, T…, R…), so a second run adds nothing.
INSERT INTO "_User" ("objectId", "createdAt", "updatedAt", "username", "authData", "_rperm", "_wperm")
SELECT 'S' || lpad(to_hex(i), 9, '0'), now() - interval '1 day', now() - interval '1 day',
       'seed' || i, jsonb_build_object('anonymous', jsonb_build_object('id', md5('a' || i))),
       ARRAY['*', 'S' || lpad(to_hex(i), 9, '0')], ARRAY['S' || lpad(to_hex(i), 9, '0')]
FROM generate_series(1, :count) AS i
ON CONFLICT DO NOTHING;

INSERT INTO "_Session" ("objectId", "createdAt", "updatedAt", "user", "sessionToken", "expiresAt",
                        "createdWith", "_rperm", "_wperm")
SELECT 'T' || lpad(to_hex(i), 9, '0'), now() - interval '1 day', now() - interval '1 day',
       'S' || lpad(to_hex(i), 9, '0'), 'r:' || md5('s' || i), now() + interval '300 days',
       '{"action": "login", "authProvider": "anonymous"}',
       ARRAY['S' || lpad(to_hex(i), 9, '0')], ARRAY['S' || lpad(to_hex(i), 9, '0')]
FROM generate_series(1, :count) AS i
ON CONFLICT DO NOTHING;

INSERT INTO "StageClear" ("objectId", "createdAt", "updatedAt", "UserId", "Stage", "Shop", "_rperm",
                          "_wperm")
SELECT 'R' || lpad(to_hex(i), 9, '0'), now() - interval '1 day', now() - interval '1 day',
       substr(md5('u' || i), 1, 8),
       (SELECT string_agg('MC' || g, ',') FROM generate_series(0, i % 40) AS g), 'T30S2H0,2,',
       ARRAY['S' || lpad(to_hex(i), 9, '0')], ARRAY['S' || lpad(to_hex(i), 9, '0')]
FROM generate_series(1, :count) AS i
ON CONFLICT DO NOTHING;

ANALYZE;
