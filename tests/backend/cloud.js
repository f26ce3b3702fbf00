// Cloud Code of the play-log backend: the rules every client write must pass, whatever a client
// holding the shipped client key sends. The master key (used only on the server's own machine)
// is not held to them.
/* global Parse */

const USER_ID = /^[0-9a-f]{8}$/;
// One stage event: mode tag, kind, stage index.
const EVENT = /^[MBS](?:C|H|G|HG)[0-9]{1,6}$/;
// The oldest event may have lost its start to the 500-character cut (or the cut fell on a comma).
const CUT_EVENT = /^(?:[MBS]?(?:C|H|G|HG)[0-9]{1,6}|[0-9]{0,6})$/;
// Balance and selection are stored integers, which a damaged store may hold negative.
const SHOP = /^T-?[0-9]{1,10}S-?[0-9]{1,10}H(?:[0-9]{1,10},)*$/;
const STAGE_LIMIT = 500;
const SHOP_LIMIT = 200;
const RECORD_FIELDS = new Set(['UserId', 'Stage', 'Shop']);
const KEPT_BY_SERVER = new Set(['objectId', 'createdAt', 'updatedAt', 'ACL']);

function refuse(message) {
  throw new Parse.Error(Parse.Error.VALIDATION_ERROR, message);
}

function isStage(text) {
  if (text === '') return true;
  if (text.length > STAGE_LIMIT) return false;
  const events = text.split(',');
  return CUT_EVENT.test(events[0]) && events.slice(1).every((event) => EVENT.test(event));
}

function isShop(text) {
  return text === '' || (text.length <= SHOP_LIMIT && SHOP.test(text));
}

// True when the ACL lets exactly this user, and nobody else, read and write.
function ownedBy(acl, user) {
  if (!acl) return false;
  const entries = Object.entries(acl.toJSON());
  return (
    entries.length === 1 &&
    entries[0][0] === user.id &&
    entries[0][1].read === true &&
    entries[0][1].write === true
  );
}

Parse.Cloud.beforeSave('StageClear', (request) => {
  if (request.master) return;
  const { object, original, user } = request;
  if (!user) refuse('sign in first');
  for (const key of Object.keys(object.attributes)) {
    if (!RECORD_FIELDS.has(key) && !KEPT_BY_SERVER.has(key)) refuse(`no field ${key}`);
  }
  const userId = object.get('UserId');
  const stage = object.get('Stage') ?? '';
  const shop = object.get('Shop') ?? '';
  if (typeof userId !== 'string' || !USER_ID.test(userId)) refuse('UserId must be 8 hex digits');
  if (typeof stage !== 'string' || !isStage(stage)) refuse('Stage is not a list of stage events');
  if (typeof shop !== 'string' || !isShop(shop)) refuse('Shop is not a shop snapshot');
  if (original) {
    if (original.get('UserId') !== userId) refuse('UserId cannot change');
    // A record made before records had owners stays as it is; its installation starts anew.
    if (!ownedBy(original.getACL(), user)) refuse('not your record');
  }
  object.setACL(new Parse.ACL(user));
});

// Users exist only as the anonymous identities of installations: no user name, password or
// e-mail, no other sign-in, no later changes.
Parse.Cloud.beforeSave(Parse.User, (request) => {
  if (request.master) return;
  const { object } = request;
  if (!object.isNew()) refuse('users cannot be changed');
  const authData = object.get('authData');
  const providers = authData ? Object.keys(authData) : [];
  if (providers.length !== 1 || providers[0] !== 'anonymous') refuse('anonymous sign-up only');
  for (const key of Object.keys(object.attributes)) {
    if (key !== 'authData' && !KEPT_BY_SERVER.has(key)) refuse(`no field ${key}`);
  }
});

for (const className of [Parse.Role, Parse.Installation]) {
  Parse.Cloud.beforeSave(className, (request) => {
    if (!request.master) refuse('not from a client');
  });
}
