-- The same program as floats.vbs.
local function run(n)
  local h = 1 / n
  local sum = 0
  for i = 0, n - 1 do
    local x = (i + 0.5) * h
    sum = sum + 4 / (1 + x * x)
  end
  return math.floor(sum * h * 1000000000)
end

print(run(tonumber(arg[1])))
